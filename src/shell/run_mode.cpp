#include "shell/run_mode.h"

namespace glimm {

RunMode ParseRunMode(StringView firstArgument) {
  String head = AsciiLower(firstArgument.substr(0, 2));
  if (head == u"/p" || head == u"-p") return RunMode::Preview;
  if (head == u"/s" || head == u"-s") return RunMode::Screensaver;
  if (head == u"/a" || head == u"-a" || head == u"/v" || head == u"-v") return RunMode::Idle;
  return RunMode::Settings;  // "/c", "-c", "/f", "-f" and anything else
}

}  // namespace glimm
