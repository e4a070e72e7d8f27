#pragma once

// Strings are UTF-16 code units as on Windows, on every platform, so that ordinal comparisons
// give the same order everywhere (wchar_t is 32 bits on Linux).

#include <string>
#include <string_view>

namespace glimm {

using String = std::u16string;
using StringView = std::u16string_view;

// UTF-8 <-> UTF-16. Invalid UTF-8 bytes become U+FFFD; unpaired surrogates are encoded as is
// (WTF-8 style) so that any Windows file name survives a round trip.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(StringView text);

// Shorthand for literals in tests and tools: u"..." is preferred in code.
inline String S(std::string_view utf8) { return Utf8ToString(utf8); }

// Upper-/lower-cases the ASCII letters a to z only; every other unit stays as it is.
String AsciiUpper(StringView text);
String AsciiLower(StringView text);

// Case-insensitive equality for INI section and key names: ASCII letters and the full-width
// Latin letters fold; everything else compares exactly.
bool EqualsIgnoreCase(StringView a, StringView b);

// Trims blanks (space, tab, CR, LF, and other control characters below 0x20) on both sides,
// as the platform's Trim does.
String Trim(StringView text);
String TrimLeft(StringView text);
String TrimRight(StringView text);

// Path helpers with Windows separators ('\\', '/' and the drive colon ':').
String ExtractFileName(StringView path);  // after the last separator
String ExtractFilePath(StringView path);  // up to and including the last separator
String ExtractFileDir(StringView path);   // without the trailing separator
String ExtractFileExt(StringView path);   // from the last '.' after the last separator; "" if none
String ChangeFileExt(StringView path, StringView ext);
String IncludeTrailingBackslash(StringView path);

// Decimal text of an integer.
String IntToString(long long value);

}  // namespace glimm
