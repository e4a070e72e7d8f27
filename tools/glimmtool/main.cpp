#include <cstdio>
#include <map>
#include <string>

#include "core/wide_win32.h"
#include "command_registry.h"
#include "core/text.h"
#include "shell/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace glimm::tool {

namespace {

struct Entry {
  const char* usage;
  CommandFn fn;
};

std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> commands;
  return commands;
}

int Usage() {
  std::fprintf(stderr, "usage: glimmtool COMMAND ...\n");
  for (const auto& [name, entry] : Commands())
    std::fprintf(stderr, "  glimmtool %s %s\n", name.c_str(), entry.usage);
  return 2;
}

}  // namespace

Registration::Registration(const char* name, const char* usage, CommandFn fn) {
  Commands()[name] = Entry{usage, fn};
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string Option(const Args& args, const std::string& name, const std::string& fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

bool Flag(const Args& args, const std::string& name) {
  for (const std::string& arg : args)
    if (arg == name) return true;
  return false;
}

Args Positional(const Args& args) {
  Args out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) == 0) {
      ++i;  // skip its value
      continue;
    }
    out.push_back(args[i]);
  }
  return out;
}

int Run(const std::vector<std::string>& argv) {
  InstallPlatform();
  if (argv.size() < 2) return Usage();
  auto it = Commands().find(argv[1]);
  if (it == Commands().end()) return Usage();
  return it->second.fn(Args(argv.begin() + 2, argv.end()));
}

}  // namespace glimm::tool

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const glimm::String w = glimm::FromWide(argv[i]);
    args.push_back(glimm::StringToUtf8(w));
  }
  return glimm::tool::Run(args);
}
#else
int main(int argc, char** argv) { return glimm::tool::Run(std::vector<std::string>(argv, argv + argc)); }
#endif
