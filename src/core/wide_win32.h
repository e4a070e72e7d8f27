#pragma once

// String holds UTF-16 code units, as the wide Windows API does: these views pass one to the
// other without copying.

#include <cstddef>

#include "core/text.h"

namespace glimm {

inline const wchar_t* WidePtr(const String& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* WidePtr(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* WidePtr(String& text) { return reinterpret_cast<wchar_t*>(text.data()); }
// A view is not terminated: pass its size along.
inline const wchar_t* WideData(StringView text) { return reinterpret_cast<const wchar_t*>(text.data()); }
inline String FromWide(const wchar_t* text) {
  return text ? String(reinterpret_cast<const char16_t*>(text)) : String();
}
inline String FromWide(const wchar_t* text, size_t length) {
  return text ? String(reinterpret_cast<const char16_t*>(text), length) : String();
}

}  // namespace glimm
