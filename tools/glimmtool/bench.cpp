#include "command_table.h"

namespace glimm::tool {

namespace {

int RunBench(const Args& args) { return Benchmarks().Run(args); }

const Registration reg{"bench", "NAME ARGS...", RunBench};

}  // namespace

}  // namespace glimm::tool
