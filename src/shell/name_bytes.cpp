#include "shell/name_bytes.h"

namespace glimm {

void AppendNameBytes(std::string& out, StringView name) {
  for (char16_t c : name) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

void AppendNameUnits(String& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    auto next = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]) & 0x3F; };
    if (b >= 0xE0 && i + 2 < bytes.size()) {
      out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | (next(1) << 6) | next(2)));
      i += 3;
    } else if (b >= 0xC0 && b < 0xE0 && i + 1 < bytes.size()) {
      out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | next(1)));
      i += 2;
    } else {
      out.push_back(static_cast<char16_t>(b));
      ++i;
    }
  }
}

}  // namespace glimm
