#include "settings/settings_platform.h"

#include <optional>

namespace glimm {

namespace {

struct Override {
  String appDataFolder;
  String programFile;
};

std::optional<Override>& CurrentOverride() {
  static std::optional<Override> current;
  return current;
}

}  // namespace

void SetSettingsPlatformOverride(const String& appDataFolder, const String& programFile) {
  CurrentOverride() = Override{appDataFolder, programFile};
}

void ClearSettingsPlatformOverride() { CurrentOverride().reset(); }

String AppDataFolder() {
  return CurrentOverride() ? CurrentOverride()->appDataFolder : SystemAppDataFolder();
}

String LocalAppDataFolder() {
  return CurrentOverride() ? CurrentOverride()->appDataFolder : SystemLocalAppDataFolder();
}

String ProgramFileName() {
  return CurrentOverride() ? CurrentOverride()->programFile : SystemProgramFileName();
}

}  // namespace glimm
