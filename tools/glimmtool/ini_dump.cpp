// ini-dump INIFILE: every value of SaverSettings and SharedParams as the main form reads the file,
// one "Section.key=value" per line in the order of the settings tables, so that the store can be
// checked from outside the program.

#include <cstdio>

#include "command_registry.h"
#include "settings/settings_platform.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"

namespace glimm::tool {

namespace {

void PrintLine(StringView section, StringView key, const String& value) {
  Print(StringToUtf8(String(section) + u"." + String(key) + u"=" + value) + "\n");
}

int RunIniDump(const Args& args) {
  const Args positional = Positional(args);
  if (positional.size() != 1) {
    std::fprintf(stderr, "usage: glimmtool ini-dump INIFILE\n");
    return 2;
  }
  const String iniFile = Utf8ToString(positional[0]);
  const ScreenSize screen = PrimaryScreenSize();
  SaverSettings settings;
  SharedParams params;
  LoadSaverSettings(iniFile, settings, params, screen.width, screen.height);
  for (const SaverSettingRow& row : SaverSettingRows())
    PrintLine(kSaverSection, row.key, FormatSaverRow(row, settings));
  for (const SharedParamRow& row : SharedParamRows())
    PrintLine(row.section, row.key, FormatSharedParamRow(row, params));
  return 0;
}

const Registration registration{"ini-dump", "INIFILE", RunIniDump};

}  // namespace

}  // namespace glimm::tool
