// Without a system ANSI code page, UTF-8 stands for it: files written here read back unchanged,
// and files of other programs in plain ASCII read the same either way.

#include "core/text_encoding.h"

namespace glimm {

namespace {

constexpr unsigned kUtf8CodePage = 65001;
constexpr unsigned kLatin1CodePage = 28591;

unsigned g_codePage = kUtf8CodePage;

}  // namespace

void SetAnsiCodePageForTesting(unsigned codePage) {
  g_codePage = codePage == kLatin1CodePage ? kLatin1CodePage : kUtf8CodePage;
}

bool AnsiFits(const String& text) {
  if (g_codePage != kLatin1CodePage) return true;
  for (char16_t c : text)
    if (c > 0xFF) return false;
  return true;
}

String AnsiToString(const std::vector<uint8_t>& bytes, size_t offset) {
  if (offset >= bytes.size()) return String();
  if (g_codePage == kLatin1CodePage)
    return String(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
  return Utf8ToString(
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, bytes.size() - offset));
}

std::vector<uint8_t> StringToAnsi(const String& text) {
  if (g_codePage == kLatin1CodePage) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(c > 0xFF ? uint8_t{'?'} : static_cast<uint8_t>(c));
    return out;
  }
  const std::string utf8 = StringToUtf8(text);
  return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

}  // namespace glimm
