#include <windows.h>

#include "core/wide_win32.h"
#include "settings/entry_collation.h"

namespace glimm {

// The user's locale collation without regard to case, as a sorted list box orders its items.
int CompareEntries(StringView a, StringView b) {
  const int result =
      CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, WideData(a), static_cast<int>(a.size()),
                      WideData(b), static_cast<int>(b.size()), nullptr, nullptr, 0);
  if (result == CSTR_LESS_THAN) return -1;
  if (result == CSTR_GREATER_THAN) return 1;
  if (result == 0) return PortableCompareEntries(a, b);  // invalid input: the stand-in decides
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Upper case by the system's own table (locale-independent), as the file system compares names:
// letters of every script fold.
String EntryCaseKey(StringView entry) {
  if (entry.empty()) return String();
  String key(entry.size(), u'\0');
  const int done = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, WideData(entry),
                                 static_cast<int>(entry.size()), reinterpret_cast<wchar_t*>(key.data()),
                                 static_cast<int>(key.size()), nullptr, nullptr, 0);
  if (done != static_cast<int>(entry.size())) return PortableEntryCaseKey(entry);
  return key;
}

}  // namespace glimm
