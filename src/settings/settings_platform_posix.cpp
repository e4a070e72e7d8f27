#include <unistd.h>

#include <cstdlib>
#include <string>

#include "settings/settings_platform.h"

namespace glimm {

// Stand-ins for the native tools: the user's configuration folder and /proc's link to the program.
String SystemAppDataFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return Utf8ToString(config);
  if (const char* home = std::getenv("HOME"); home && *home)
    return Utf8ToString(std::string(home) + "/.config");
  return String();
}

String SystemLocalAppDataFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return Utf8ToString(cache);
  if (const char* home = std::getenv("HOME"); home && *home)
    return Utf8ToString(std::string(home) + "/.cache");
  return String();
}

String SystemProgramFileName() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return String();
  return Utf8ToString(std::string_view(buffer, static_cast<size_t>(length)));
}

ScreenSize PrimaryScreenSize() { return ScreenSize{}; }

}  // namespace glimm
