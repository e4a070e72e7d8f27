#pragma once

#include <cstdint>
#include <optional>

#include "core/text.h"

namespace glimm {

// What the program does, from the screensaver switch Windows passes.
enum class RunMode { Settings, Preview, Screensaver, Idle };

// Reads the first command-line argument: only its first two characters count, in any letter case
// ("/c:1234" is "/c", "/scr" is "/s"); anything unknown, or no argument, opens the settings.
RunMode ParseRunMode(StringView firstArgument);

// The window handle that follows the preview switch, as a number: in the same argument after a
// colon ("/p:1234") or as the next argument ("/p 1234", "-P 1234"). Decimal, as Windows writes
// it; nothing when it is missing, zero, not a number or too large for a handle.
std::optional<uint64_t> PreviewWindowArgument(StringView firstArgument, StringView secondArgument);

}  // namespace glimm
