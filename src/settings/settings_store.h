#pragma once

// The INI file of the program and the main form's reading and writing of it.

#include "core/text.h"
#include "settings/saver_settings.h"

namespace glimm {

inline constexpr char16_t kMakerFolder[] = u"Zelvan";

// Pure path rule: appData + "\\" + maker + "\\" + base name of programFile (no folder, no
// extension). Creates the folder when missing; when that fails, returns appData alone.
String GetSettingsFolder(StringView appData, StringView maker, StringView programFile);
// The INI file name for the running program: settings folder + "\\" + program file name with
// the extension ".ini". Uses the platform's app-data folder and program file name (see
// settings_platform.h for the injected values used in tests).
String GetIniFileName();

// Fills settings and params from the INI file as the main form reads it (defaults, clamps).
// screenWidth/screenHeight are the defaults of CapParm SaveWidth/SaveHeight.
void LoadSaverSettings(const String& iniFile, SaverSettings& settings, SharedParams& params, int screenWidth,
                       int screenHeight);
// Writes SharedParams (Parm1, CapParm without fHideMouse2) and ImgSaver ChgMode. False with the
// platform's error text when the file could not be written; the old file is then unchanged.
bool SaveSharedParams(const String& iniFile, const SaverSettings& settings, const SharedParams& params,
                      String* error);

}  // namespace glimm
