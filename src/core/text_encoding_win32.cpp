#include <windows.h>

#include <climits>

#include "core/wide_win32.h"
#include "core/text_encoding.h"

namespace glimm {

namespace {

UINT g_codePageOverride = 0;

UINT AnsiCodePage() { return g_codePageOverride != 0 ? g_codePageOverride : GetACP(); }

// UTF-8 and UTF-7 refuse the best-fit and default-character arguments.
bool IsUtfCodePage(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_UTF7; }

// Converts without best-fit substitutions; *lossy tells whether a character had no counterpart.
std::vector<uint8_t> ToCodePage(const String& text, UINT codePage, bool* lossy) {
  *lossy = false;
  if (text.empty()) return {};
  if (text.size() > static_cast<size_t>(INT_MAX / 4)) {
    *lossy = true;
    return {};
  }
  const int length = static_cast<int>(text.size());
  const DWORD flags = IsUtfCodePage(codePage) ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultArg = IsUtfCodePage(codePage) ? nullptr : &usedDefault;
  const int size =
      WideCharToMultiByte(codePage, flags, WidePtr(text), length, nullptr, 0, nullptr, usedDefaultArg);
  if (size <= 0) {
    *lossy = true;
    return {};
  }
  std::vector<uint8_t> out(static_cast<size_t>(size));
  WideCharToMultiByte(codePage, flags, WidePtr(text), length, reinterpret_cast<char*>(out.data()), size,
                      nullptr, usedDefaultArg);
  *lossy = usedDefault != FALSE;
  return out;
}

String FromCodePage(const uint8_t* bytes, size_t count, UINT codePage) {
  if (count == 0 || count > static_cast<size_t>(INT_MAX)) return String();
  const int length = static_cast<int>(count);
  const char* source = reinterpret_cast<const char*>(bytes);
  const int size = MultiByteToWideChar(codePage, 0, source, length, nullptr, 0);
  if (size <= 0) return String();
  String out(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(codePage, 0, source, length, WidePtr(out), size);
  return out;
}

}  // namespace

void SetAnsiCodePageForTesting(unsigned codePage) { g_codePageOverride = codePage; }

bool AnsiFits(const String& text) {
  const UINT codePage = AnsiCodePage();
  bool lossy = false;
  const std::vector<uint8_t> bytes = ToCodePage(text, codePage, &lossy);
  if (lossy) return false;
  // Some code pages map a character without reporting it (for instance to a look-alike); only a
  // text that reads back exactly counts as fitting.
  return FromCodePage(bytes.data(), bytes.size(), codePage) == text;
}

String AnsiToString(const std::vector<uint8_t>& bytes, size_t offset) {
  if (offset >= bytes.size()) return String();
  return FromCodePage(bytes.data() + offset, bytes.size() - offset, AnsiCodePage());
}

std::vector<uint8_t> StringToAnsi(const String& text) {
  bool lossy = false;
  return ToCodePage(text, AnsiCodePage(), &lossy);
}

}  // namespace glimm
