#pragma once

// Text files (INI and list files) are in the system's ANSI code page without a byte-order mark,
// unless they were read with a byte-order mark, in which case they are written back in that
// encoding. A text that the ANSI code page cannot hold (a Japanese font name on a Western system,
// an emoji in a folder name) is written as UTF-8 with a byte-order mark instead of losing
// characters to "?"; a text with an unpaired surrogate (possible in Windows file names), which no
// UTF-8 reader keeps, is written as UTF-16 with a byte-order mark.

#include <cstdint>
#include <vector>

#include "core/text.h"

namespace glimm {

enum class TextEncoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct DecodedText {
  String text;
  TextEncoding encoding = TextEncoding::Ansi;
};

// Never fails: bytes that do not decode become replacement characters, an odd trailing byte of
// UTF-16 is dropped, and a byte-order mark alone gives an empty text in that encoding.
DecodedText DecodeText(const std::vector<uint8_t>& bytes);
// Encodes in `preferred`; Ansi falls back to Utf8Bom when the text does not fit the code page.
std::vector<uint8_t> EncodeText(const String& text, TextEncoding preferred);

// The ANSI code page: on Windows the system's (CP_ACP); elsewhere UTF-8 stands for it. Tests can
// override it with a Windows code page number (for instance 1252) on Windows.
bool AnsiFits(const String& text);
String AnsiToString(const std::vector<uint8_t>& bytes, size_t offset);
std::vector<uint8_t> StringToAnsi(const String& text);

// Replaces the ANSI code page for tests; 0 restores the system's. On Windows any installed code
// page number works; the portable build knows 65001 (UTF-8, its default) and 28591 (ISO 8859-1),
// which is enough to exercise the fallback to UTF-8.
void SetAnsiCodePageForTesting(unsigned codePage);

}  // namespace glimm
