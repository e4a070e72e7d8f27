#include <cstdio>
#include <string>

#include "core/wide_win32.h"
#include "command_table.h"
#include "core/text.h"
#include "shell/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace glimm::tool {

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
  if (argv.empty()) return Commands().Run({});
  return Commands().Run(Args(argv.begin() + 1, argv.end()));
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
