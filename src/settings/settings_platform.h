#pragma once

// What the settings store asks of the platform: the per-user application-data folder, the full
// name of the running program file and the screen size. Tests and tools inject the first two.

#include "core/text.h"

namespace glimm {

// Makes AppDataFolder and ProgramFileName answer these values until cleared.
void SetSettingsPlatformOverride(const String& appDataFolder, const String& programFile);
void ClearSettingsPlatformOverride();

// The injected values when set, else the platform's.
String AppDataFolder();  // empty when the platform cannot tell
// The per-user local (not roaming) application-data folder, for what need not follow the user
// to another PC (the library index); the injected application-data folder when one is set.
String LocalAppDataFolder();
String ProgramFileName();

struct ScreenSize {
  int width = 0;
  int height = 0;
};
// The primary screen in pixels (the defaults of CapParm SaveWidth and SaveHeight).
ScreenSize PrimaryScreenSize();

// The platform's own answers (settings_platform_win32.cpp; portable stand-ins elsewhere).
String SystemAppDataFolder();
String SystemLocalAppDataFolder();
String SystemProgramFileName();

}  // namespace glimm
