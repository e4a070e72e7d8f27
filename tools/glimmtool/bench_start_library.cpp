// bench start --library: launch to first picture over libraries of several shapes, with and without
// a library index, side by side in one run.

#include "bench_start_library.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_registry.h"
#include "core/file_system.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "render_surface.h"
#include "settings/list_files.h"
#include "shell/headless_host.h"
#include "shell/slideshow.h"
#include "shell/list_build.h"
#include "shell/show_adapters.h"

namespace glimm::tool {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Shape {
  const char* name;
  int folders;
  int filesPerFolder;
  int delayMicroseconds;  // added to every directory call
};

// The library of a shape under `root`: `folders` folders of `filesPerFolder` files each, each a hard
// link to a copy of the picture. Made once and kept.
fs::path MakeLibrary(const fs::path& root, const Shape& shape, const fs::path& picture) {
  const fs::path base = root / (std::to_string(shape.folders) + "x" + std::to_string(shape.filesPerFolder));
  const fs::path done = base / "made";
  if (fs::exists(done)) return base;
  fs::remove_all(base);
  fs::create_directories(base);
  fs::path first;
  for (int f = 0; f < shape.folders; ++f) {
    if (f % 500 == 0) {  // a file system takes some 65,000 links to one file
      first = base / ("picture" + std::to_string(f) + ".jpg");
      fs::copy_file(picture, first);
    }
    const fs::path folder = base / "pics" / ("f" + std::to_string(10000 + f));
    fs::create_directories(folder);
    for (int i = 0; i < shape.filesPerFolder; ++i) {
      // Every entry is the picture, so that the first one listed loads whatever the listing's order.
      const fs::path file = folder / ("p" + std::to_string(100000 + i) + ".jpg");
      fs::create_hard_link(first, file);
    }
  }
  fs::create_directories(base / "work");
  WriteListFile(Utf8ToString((base / "work" / "ImgSlst2.lst").string()),
                {Utf8ToString((base / "pics").string())}, nullptr);
  std::ofstream(done).put('x');
  return base;
}

// Lets the process's peak memory start again from what it holds now, where the system allows it
// (Linux, also under Wine, whose processes are Linux processes): so the peak of one start is its own.
// The memory the earlier starts freed is given back first, so that it is not counted as held.
void ResetPeakMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The main window's queue as the show sees it: the list build's word that the lists are known
// (posted from its thread, as the program posts kListsKnownMessage), and the timer's ticks.
class ListsKnownNotice {
 public:
  void Tell() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      told_ = true;
    }
    changed_.notify_all();
  }
  // Waits up to a tick's period for the word; true once when it came.
  bool WaitTick(std::chrono::milliseconds period) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (!changed_.wait_for(hold, period, [&] { return told_; })) return false;
    told_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool told_ = false;
};

// The program's tick with the default settings ("speed").
constexpr std::chrono::milliseconds kProgramTick{125};

struct Start {
  double peakGrowthMb = 0;    // the peak above what the process held before the start, when known
  size_t listBytes = 0;       // what the slide list holds
  double windowMs = 0;        // until the show is prepared and its timer runs
  double firstPictureMs = 0;  // until its first picture started
  double checkMs = 0;         // until the scan behind the show ended
  bool fromIndex = false;
  size_t entries = 0;
};

SaverSettings LibrarySettings(const fs::path& base) {
  SaverSettings settings;
  settings.howtosel = 1;
  settings.order = 0;
  settings.postion = 2;
  settings.fDispFname = 0;
  settings.fUseBGM = false;
  settings.WorkFolder = Utf8ToString((base / "work").string());
  return settings;
}

// One start of the show over the library: the lists from the list build (index, when given) or
// built at once as before.
Start TimeStart(const fs::path& base, const String& indexFile, bool background, RenderSurface& surface,
                Size area, bool measureMemory = false) {
  HeadlessHost host(surface.Screen(), area, 1);
  Random random;
  ImgContainer& images = TheImgContainer();
  EngineEffects effects(surface.Screen(), random, images);
  ContainerLoader loader(images);
  const SaverSettings settings = LibrarySettings(base);
  Start result;
  if (measureMemory) ResetPeakMemory();
  const long long peakBefore = PeakMemoryBytes();
  const auto launch = Clock::now();
  ListsKnownNotice notice;  // outlives the build, which tells it
  std::unique_ptr<ListBuild> build;
  SlideshowParts parts;
  parts.host = &host;
  parts.loader = &loader;
  parts.effects = &effects;
  parts.random = &random;
  parts.files = RealShowFiles();
  if (background) {
    ListBuildRequest request{settings, RealShowFiles(), u"", indexFile};
    request.listsKnown = [&notice] { notice.Tell(); };
    build = std::make_unique<ListBuild>(std::move(request));
    ListBuild* lists = build.get();
    parts.builtLists = [lists] { return lists->Lists(); };
  }
  Slideshow show(settings, parts);
  show.PrepareShow();
  result.windowMs = MillisecondsSince(launch);
  // The timer's ticks, the first at once, then a tick's period apart as in the program's window
  // (the default 125 ms), until the first picture starts; the word that the lists are known steps
  // the show at once, and the next tick comes a period after that step. (Ticks a millisecond apart
  // woke the window's thread a thousand times a second, which under Wine delays the list thread's
  // own waits: a scan with slow directory calls came some 5% later than on the window's thread.)
  show.SlideStep();
  while (show.PictureStarts() == 0) {
    if (notice.WaitTick(kProgramTick))
      show.ListsKnown();
    else
      show.SlideStep();
  }
  result.firstPictureMs = MillisecondsSince(launch);
  result.entries = static_cast<size_t>(show.Lists().SlideCount());
  if (build) {
    build->WaitFinished();
    result.checkMs = MillisecondsSince(launch);
    result.fromIndex = build->Result().fromIndex;
  }
  if (const std::shared_ptr<const BuiltLists>& built = show.Lists().Built())
    result.listBytes = built->slides.HeldBytes();
  if (measureMemory) result.peakGrowthMb = static_cast<double>(PeakMemoryBytes() - peakBefore) / 1048576.0;
  return result;
}

}  // namespace

int RunLibraryShapes(const String& picture, const std::string& folder, Size area, int runs) {
  ComSession com;
  std::unique_ptr<RenderSurface> surface = MakeRenderSurface(area.width, area.height);
  const Shape shapes[] = {
      {"10 files", 1, 10, 0},
      {"100,000 files in 1,000 folders", 1000, 100, 0},
      {"the same, 5 ms a directory call", 1000, 100, 5000},
  };
  const fs::path root = fs::path(folder);
  const fs::path source = fs::path(StringToUtf8(picture));
  char line[512];
  Print(
      "shape | entries | before: first picture ms | no index: window ms, first picture ms, scan ended ms | "
      "index: window ms, first picture ms, check ended ms\n");
  for (const Shape& shape : shapes) {
    const fs::path base = MakeLibrary(root, shape, source);
    const String indexFile = Utf8ToString((base / "library.idx").string());
    SetDirectoryCallDelay(shape.delayMicroseconds);
    Start before, first, again;
    for (int run = 0; run < runs; ++run) {
      fs::remove(base / "library.idx");
      const Start b = TimeStart(base, u"", false, *surface, area);
      const Start f = TimeStart(base, indexFile, true, *surface, area);
      const Start a = TimeStart(base, indexFile, true, *surface, area);
      if (run == 0 || b.firstPictureMs < before.firstPictureMs) before = b;
      if (run == 0 || f.firstPictureMs < first.firstPictureMs) first = f;
      if (run == 0 || a.firstPictureMs < again.firstPictureMs) again = a;
    }
    // The memory of each kind of start, apart from the timed ones (giving memory back slows the
    // start after it).
    fs::remove(base / "library.idx");
    before.peakGrowthMb = TimeStart(base, u"", false, *surface, area, true).peakGrowthMb;
    first.peakGrowthMb = TimeStart(base, indexFile, true, *surface, area, true).peakGrowthMb;
    again.peakGrowthMb = TimeStart(base, indexFile, true, *surface, area, true).peakGrowthMb;
    SetDirectoryCallDelay(0);
    std::snprintf(line, sizeof line, "%s | %zu | %.1f | %.1f, %.1f, %.1f | %.1f, %.1f, %.1f%s\n", shape.name,
                  again.entries, before.firstPictureMs, first.windowMs, first.firstPictureMs, first.checkMs,
                  again.windowMs, again.firstPictureMs, again.checkMs,
                  again.fromIndex ? "" : " (index not used!)");
    Print(line);
    std::snprintf(line, sizeof line,
                  "  peak memory growth of one start: before %.1f MB, no index %.1f MB, "
                  "index %.1f MB (with its check); the slide list holds %.2f MB\n",
                  before.peakGrowthMb, first.peakGrowthMb, again.peakGrowthMb,
                  static_cast<double>(again.listBytes) / 1048576.0);
    Print(line);
  }
  return 0;
}

}  // namespace glimm::tool
