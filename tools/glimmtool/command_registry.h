#pragma once

// Each glimmtool command registers itself with a static Registration in its own file:
//   static glimm::tool::Registration reg{"ini-dump", "INIFILE", RunIniDump};
// Arguments arrive as UTF-8 (converted from the wide command line on Windows).

#include <string>
#include <vector>

namespace glimm::tool {

using Args = std::vector<std::string>;  // arguments after the command name
using CommandFn = int (*)(const Args& args);

struct Registration {
  Registration(const char* name, const char* usage, CommandFn fn);
};

// Prints to stdout as UTF-8.
void Print(const std::string& text);

// Value of "--name VALUE" in args, or fallback when the option is not given.
std::string Option(const Args& args, const std::string& name, const std::string& fallback);
// Whether a switch without a value is given (only for commands without positional arguments:
// Positional takes the word after every "--" option as its value).
bool Flag(const Args& args, const std::string& name);
// Arguments that are not "--name VALUE" pairs.
Args Positional(const Args& args);

}  // namespace glimm::tool
