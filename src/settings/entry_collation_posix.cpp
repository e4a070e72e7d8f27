// Without the platform's collation the portable stand-ins answer.
#ifndef _WIN32

#include "settings/entry_collation.h"

namespace glimm {

int CompareEntries(StringView a, StringView b) { return PortableCompareEntries(a, b); }
String EntryCaseKey(StringView entry) { return PortableEntryCaseKey(entry); }

}  // namespace glimm

#endif
