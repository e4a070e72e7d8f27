#include "settings/settings_store.h"

#include "core/file_system.h"
#include "core/ini_file.h"
#include "settings/settings_platform.h"
#include "settings/settings_table.h"

namespace glimm {

String GetSettingsFolder(StringView appData, StringView maker, StringView programFile) {
  const String fileName = ExtractFileName(programFile);
  const String baseName = ChangeFileExt(fileName, u"");
  const String folder = String(appData) + u"\\" + String(maker) + u"\\" + baseName;
  if (DirectoryExists(folder) || ForceDirectories(folder)) return folder;
  return String(appData);
}

String GetIniFileName() {
  const String programFile = ProgramFileName();
  const String folder = GetSettingsFolder(AppDataFolder(), kMakerFolder, programFile);
  return folder + u"\\" + ChangeFileExt(ExtractFileName(programFile), u".ini");
}

void LoadSaverSettings(const String& iniFile, SaverSettings& settings, SharedParams& params, int screenWidth,
                       int screenHeight) {
  const IniFile ini = IniFile::Load(iniFile);
  for (const SaverSettingRow& row : SaverSettingRows())
    if (row.readByMain) ReadSaverRow(ini, row, DefaultColumn::Main, iniFile, settings);
  for (const SharedParamRow& row : SharedParamRows())
    ReadSharedParamRow(ini, row, screenWidth, screenHeight, params);
}

bool SaveSharedParams(const String& iniFile, const SaverSettings& settings, const SharedParams& params,
                      String* error) {
  IniFile ini = IniFile::Load(iniFile);
  for (const SharedParamRow& row : SharedParamRows())
    if (row.written) WriteSharedParamRow(ini, row, params);
  ini.WriteInteger(kSaverSection, u"ChgMode", settings.ChgMode);
  return ini.UpdateFile(error);
}

}  // namespace glimm
