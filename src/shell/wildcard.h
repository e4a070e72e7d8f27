#pragma once

#include "core/text.h"

namespace glimm {

// Matches a whole file name against a mask with '*' (any run of characters, also none) and '?'
// (exactly one character), ignoring the case of letters as the Windows file system does for the
// ASCII and full-width Latin letters. Only the long name is matched: "*.jp*" never matches a
// file through its 8.3 short name.
bool WildcardMatch(StringView mask, StringView name);

}  // namespace glimm
