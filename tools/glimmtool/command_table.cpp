#include "command_table.h"

#include <cstdio>

#include "bench_registry.h"

namespace glimm::tool {

void CommandTable::Add(const char* name, const char* usage, CommandFn fn) {
  entries_[name] = Entry{usage, fn};
}

int CommandTable::Run(const Args& args) const {
  if (args.empty()) return Usage();
  auto it = entries_.find(args[0]);
  if (it == entries_.end()) return Usage();
  return it->second.fn(Args(args.begin() + 1, args.end()));
}

int CommandTable::Usage() const {
  std::fprintf(stderr, "usage: %s %s ...\n", invocation_, placeholder_);
  for (const auto& [name, entry] : entries_)
    std::fprintf(stderr, "  %s %s %s\n", invocation_, name.c_str(), entry.usage);
  return 2;
}

CommandTable& Commands() {
  static CommandTable commands("glimmtool", "COMMAND");
  return commands;
}

CommandTable& Benchmarks() {
  static CommandTable benchmarks("glimmtool bench", "NAME");
  return benchmarks;
}

Registration::Registration(const char* name, const char* usage, CommandFn fn) {
  Commands().Add(name, usage, fn);
}

BenchRegistration::BenchRegistration(const char* name, const char* usage, CommandFn fn) {
  Benchmarks().Add(name, usage, fn);
}

}  // namespace glimm::tool
