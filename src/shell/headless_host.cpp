/*
 * Stands in for the window of a slideshow: messages go to stderr and the clock is worked out from
 * the fixed second given at construction, so repeated calls agree. A separate function turns one
 * path, a folder or an INI file, into show settings.
 */
#include "shell/headless_host.h"

#include <cstdio>

#include "core/file_system.h"
#include "settings/settings_store.h"

namespace glimm {

void HeadlessHost::ShowWarning(const String& text, const String& caption) {
  std::fprintf(stderr, "%s: %s\n", StringToUtf8(caption).c_str(), StringToUtf8(text).c_str());
}

void HeadlessHost::ShowError(const String& text, const String& caption) { ShowWarning(text, caption); }

LocalTime HeadlessHost::Now() {
  // Days since 1970-01-01 to a civil date (proleptic Gregorian), without the C runtime's
  // time zone or its 32-bit limits.
  int64_t days = seconds_ / 86400, rest = seconds_ % 86400;
  // Division truncates toward zero, so a second before 1970 needs a borrow: -1 becomes day -1,
  // 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Counts from 0000-03-01, which puts the leap day last in its year. Day 0 becomes 719468: era 4,
  // yoe 369, doy 306, mp 10, so 1 January 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return LocalTime{year,
                   month,
                   day,
                   static_cast<int>(rest / 3600),
                   static_cast<int>(rest / 60 % 60),
                   static_cast<int>(rest % 60)};
}

SaverSettings ReadShowSettings(const String& workFolderOrIni, String* settingsFolder) {
  SaverSettings settings;
  if (DirectoryExists(workFolderOrIni)) {
    settings.WorkFolder = workFolderOrIni;
    *settingsFolder = IncludeTrailingBackslash(workFolderOrIni);
    return settings;
  }
  SharedParams params;
  // No screen to measure here, so a fixed size is passed.
  LoadSaverSettings(workFolderOrIni, settings, params, 1920, 1080);
  *settingsFolder = ExtractFilePath(workFolderOrIni);
  return settings;
}

}  // namespace glimm
