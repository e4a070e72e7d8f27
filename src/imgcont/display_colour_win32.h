#pragma once

// The colour profile Windows associates with a monitor (its ICM profile), as a DisplayColour.

#include <windows.h>

#include <memory>

#include "imgcont/display_colour.h"

namespace glimm {

// The monitor's profile: sRGB when it has none, or none that can be read.
std::shared_ptr<const DisplayColour> DisplayColourOfMonitor(HMONITOR monitor);
// The profile of the monitor that holds most of the window.
std::shared_ptr<const DisplayColour> DisplayColourOfWindow(HWND window);

}  // namespace glimm
