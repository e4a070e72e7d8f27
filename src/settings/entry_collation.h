#pragma once

// How list entries compare: the order of a sorted list box (the user's locale collation,
// without regard to letter case) and whether two entries name the same file (letter case
// ignored in every script, as the file system compares names). Windows answers both with its
// own functions; elsewhere the portable stand-ins below answer.

#include "core/text.h"

namespace glimm {

// Negative, zero or positive as a precedes, equals or follows b in a sorted list. Entries that
// collate alike but differ in their code units are ordered by those, so the order is total.
int CompareEntries(StringView a, StringView b);

// A key that two entries share exactly when they are the same name with letter case ignored.
String EntryCaseKey(StringView entry);

// The portable stand-ins: collation puts punctuation and symbols before digits and digits
// before letters, letters compared case-folded; case folding covers Latin-1, Latin Extended-A,
// Greek, Cyrillic and the full-width Latin letters.
int PortableCompareEntries(StringView a, StringView b);
String PortableEntryCaseKey(StringView entry);
char16_t PortableFoldCase(char16_t c);

}  // namespace glimm
