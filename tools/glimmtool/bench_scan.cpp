/*
 * Times ScanFolders against a bare recursive walk of the same folder tree, to show what the scan
 * costs beyond listing directories. After one untimed walk, each run times a walk and then a scan,
 * and the fastest of each is kept. The last figure printed is the best scan time over the best
 * walk time.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_registry.h"
#include "core/file_system.h"
#include "shell/slide_list.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One plain walk of the tree: every folder listed once, nothing matched or kept.
size_t PlainWalk(const String& folder) {
  size_t files = 0;
  const String prefix = IncludeTrailingBackslash(folder);
  ListDirectory(folder, [&](const DirEntry& entry) {
    // A folder adds what its own walk returns and is not counted itself.
    if (entry.isDirectory)
      files += PlainWalk(prefix + entry.name);
    else
      ++files;
  });
  return files;
}

int RunBenchScan(const Args& args) {
  const Args positional = Positional(args);
  if (positional.empty()) {
    Print("usage: glimmtool bench scan FOLDER [--runs N]\n");
    return 2;
  }
  // Text that is not a number gives 0, which is raised to one run, so both best times get set.
  const int runs = std::max(1, std::atoi(Option(args, "--runs", "5").c_str()));
  const String folder = Utf8ToString(positional[0]);
  const ShowFiles files = RealShowFiles();

  PlainWalk(folder);  // warms the file system's caches for both
  double bestWalk = 1e300, bestScan = 1e300;
  size_t walked = 0, found = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    walked = PlainWalk(folder);
    bestWalk = std::min(bestWalk, MillisecondsSince(start));
    // Each scan starts with an empty list, so the count is one scan's.
    StringList list;
    start = Clock::now();
    ScanFolders(StringList{folder}, list, files);
    bestScan = std::min(bestScan, MillisecondsSince(start));
    found = list.size();
  }
  char line[256];
  std::snprintf(line, sizeof(line), "files %zu pictures %zu walk ms: %.1f scan ms: %.1f\n", walked, found,
                bestWalk, bestScan);
  Print(line);
  std::snprintf(line, sizeof(line), "ratio: %.2f\n", bestWalk > 0 ? bestScan / bestWalk : 0.0);
  Print(line);
  return 0;
}

const BenchRegistration reg{"scan", "FOLDER [--runs N]", RunBenchScan};

}  // namespace

}  // namespace glimm::tool
