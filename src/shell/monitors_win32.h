#pragma once

// The monitors as the system lists them, in physical pixels.

#include <windows.h>

#include <vector>

#include "core/geometry.h"

namespace glimm {

Rect ToRect(const RECT& r);
// Every monitor's rectangle, in the order the system lists them.
std::vector<Rect> MonitorRects();
// The rectangle of the monitor that holds most of `window` (the nearest one when it lies on none).
Rect MonitorOfWindow(HWND window);
// The monitor that holds most of `window`; when the window lies on no monitor any more (its own
// went away), the one that holds the pointer.
Rect MonitorOfWindowOrPointer(HWND window);
// The rectangle of the monitor that holds the pointer (the primary one when the pointer is on none).
Rect MonitorAtPointer();

}  // namespace glimm
