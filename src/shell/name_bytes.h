#pragma once

// Names held as bytes: each UTF-16 unit on its own as one to three bytes (below 0x80: one; below
// 0x800: two; else three), surrogates too, so that any sequence of units, also one with a lone
// surrogate, comes back unchanged. The compact lists (slide_paths.h, folder_entries.h) keep their
// names so, most of them at a byte a unit.
//
// Threads: any.

#include <string>
#include <string_view>

#include "core/text.h"

namespace glimm {

void AppendNameBytes(std::string& out, StringView name);
// The reverse; bytes that are no such sequence (a damaged block) read as units of their own.
void AppendNameUnits(String& out, std::string_view bytes);

}  // namespace glimm
