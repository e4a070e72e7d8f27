#pragma once

// A table of named commands, each with its usage line: glimmtool's commands, and the benchmarks
// under "glimmtool bench".

#include <map>
#include <string>

#include "command_registry.h"

namespace glimm::tool {

class CommandTable {
 public:
  // `invocation` and `placeholder` make the usage's first line: "usage: glimmtool bench NAME ...".
  CommandTable(const char* invocation, const char* placeholder)
      : invocation_(invocation), placeholder_(placeholder) {}
  void Add(const char* name, const char* usage, CommandFn fn);
  // Runs the command that `args` names first, with the arguments after its name; without such a
  // command, prints the usage and returns 2.
  int Run(const Args& args) const;

 private:
  struct Entry {
    const char* usage;
    CommandFn fn;
  };
  int Usage() const;

  const char* invocation_;
  const char* placeholder_;
  std::map<std::string, Entry> entries_;
};

// The tables the registrations fill (made on first use, whatever the order of the files).
CommandTable& Commands();
CommandTable& Benchmarks();

}  // namespace glimm::tool
