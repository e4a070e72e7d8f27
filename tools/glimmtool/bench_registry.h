#pragma once

// Benchmarks are sub-commands of "glimmtool bench NAME ARGS...". Each registers itself in its
// own file, like a command:
//   static glimm::tool::BenchRegistration reg{"tone", "WIDTH HEIGHT", RunBenchTone};

#include "command_registry.h"

namespace glimm::tool {

struct BenchRegistration {
  BenchRegistration(const char* name, const char* usage, CommandFn fn);
};

}  // namespace glimm::tool
