#include <cstdio>
#include <map>
#include <string>

#include "bench_registry.h"

namespace glimm::tool {

namespace {

struct BenchEntry {
  const char* usage;
  CommandFn fn;
};

std::map<std::string, BenchEntry>& Benchmarks() {
  static std::map<std::string, BenchEntry> benchmarks;
  return benchmarks;
}

int BenchUsage() {
  std::fprintf(stderr, "usage: glimmtool bench NAME ...\n");
  for (const auto& [name, entry] : Benchmarks())
    std::fprintf(stderr, "  glimmtool bench %s %s\n", name.c_str(), entry.usage);
  return 2;
}

int RunBench(const Args& args) {
  if (args.empty()) return BenchUsage();
  auto it = Benchmarks().find(args[0]);
  if (it == Benchmarks().end()) return BenchUsage();
  return it->second.fn(Args(args.begin() + 1, args.end()));
}

const Registration reg{"bench", "NAME ARGS...", RunBench};

}  // namespace

BenchRegistration::BenchRegistration(const char* name, const char* usage, CommandFn fn) {
  Benchmarks()[name] = BenchEntry{usage, fn};
}

}  // namespace glimm::tool
