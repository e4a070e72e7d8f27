#pragma once

// The fields of the program's version resource that the version dialog shows, numbered as the
// dialog asks for them, and the query paths into the Japanese string table.

#include "core/text.h"

namespace glimm {

// Key of field n; 6 and every number without a field of its own give "ProductVersion".
StringView VersionFieldKey(int field);
// "\StringFileInfo\041103a4\" + key. The block key is written in lower case: key lookup in a
// version resource ignores case, so it matches the resource's "041103A4".
String VersionQueryPath(int field);
// The version line of the dialog: five spaces, "Version", one space, the file version.
String VersionLine(StringView fileVersion);

inline constexpr int kFieldFileDescription = 1;
inline constexpr int kFieldFileVersion = 2;
inline constexpr int kFieldLegalCopyright = 4;
inline constexpr int kFieldProductName = 7;
inline constexpr int kFieldComments = 8;

}  // namespace glimm
