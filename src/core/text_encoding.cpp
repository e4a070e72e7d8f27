#include "core/text_encoding.h"

#include <algorithm>

namespace glimm {

namespace {

constexpr uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
  if (bytes.size() < prefix.size()) return false;
  size_t i = 0;
  for (uint8_t b : prefix)
    if (bytes[i++] != b) return false;
  return true;
}

String DecodeUtf16(const std::vector<uint8_t>& bytes, size_t offset, bool bigEndian) {
  String out;
  out.reserve((bytes.size() - offset) / 2);
  for (size_t i = offset; i + 1 < bytes.size(); i += 2) {
    const unsigned hi = bigEndian ? bytes[i] : bytes[i + 1];
    const unsigned lo = bigEndian ? bytes[i + 1] : bytes[i];
    out.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  return out;
}

std::vector<uint8_t> EncodeUtf16(const String& text, bool bigEndian) {
  std::vector<uint8_t> out;
  out.reserve(2 + text.size() * 2);
  out.push_back(bigEndian ? 0xFE : 0xFF);
  out.push_back(bigEndian ? 0xFF : 0xFE);
  for (char16_t c : text) {
    const uint8_t hi = static_cast<uint8_t>(c >> 8);
    const uint8_t lo = static_cast<uint8_t>(c & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

std::vector<uint8_t> EncodeUtf8WithBom(const String& text) {
  const std::string utf8 = StringToUtf8(text);
  std::vector<uint8_t> out(sizeof kUtf8Bom + utf8.size());
  std::copy(std::begin(kUtf8Bom), std::end(kUtf8Bom), out.begin());
  std::copy(utf8.begin(), utf8.end(), out.begin() + sizeof kUtf8Bom);
  return out;
}

// UTF-8 cannot carry a lone surrogate (a reader turns it into U+FFFD), yet Windows file names may
// hold one; such a text is kept whole only in UTF-16.
bool HasUnpairedSurrogate(const String& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

DecodedText DecodeText(const std::vector<uint8_t>& bytes) {
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    const std::string_view utf8(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3);
    return {Utf8ToString(utf8), TextEncoding::Utf8Bom};
  }
  if (StartsWith(bytes, {0xFF, 0xFE})) return {DecodeUtf16(bytes, 2, false), TextEncoding::Utf16LeBom};
  if (StartsWith(bytes, {0xFE, 0xFF})) return {DecodeUtf16(bytes, 2, true), TextEncoding::Utf16BeBom};
  return {AnsiToString(bytes, 0), TextEncoding::Ansi};
}

std::vector<uint8_t> EncodeText(const String& text, TextEncoding preferred) {
  if ((preferred == TextEncoding::Ansi || preferred == TextEncoding::Utf8Bom) && HasUnpairedSurrogate(text))
    return EncodeUtf16(text, false);
  switch (preferred) {
    case TextEncoding::Utf8Bom:
      return EncodeUtf8WithBom(text);
    case TextEncoding::Utf16LeBom:
      return EncodeUtf16(text, false);
    case TextEncoding::Utf16BeBom:
      return EncodeUtf16(text, true);
    case TextEncoding::Ansi:
      break;
  }
  // A text that starts with U+FEFF would start with the UTF-8 byte-order mark where the ANSI code
  // page is UTF-8, and the reader would take the character for the mark.
  if (!AnsiFits(text) || (!text.empty() && text.front() == 0xFEFF)) return EncodeUtf8WithBom(text);
  return StringToAnsi(text);
}

}  // namespace glimm
