#pragma once

#include "core/text.h"

namespace glimm {

// What the program does, from the screensaver switch Windows passes.
enum class RunMode { Settings, Preview, Screensaver, Idle };

// Reads the first command-line argument: only its first two characters count, in any letter case
// ("/c:1234" is "/c", "/scr" is "/s"); anything unknown, or no argument, opens the settings.
RunMode ParseRunMode(StringView firstArgument);

}  // namespace glimm
