#pragma once

// What the benchmarks of the real show on a window share: the window, the show's settings, and
// the figures' arithmetic.

// clang-format off
// First: it takes back <windows.h>'s TextOut macro before canvas.h declares Canvas::TextOut.
#include "shell/slideshow_host_win32.h"
// clang-format on

#include <string>
#include <vector>

#include "settings/saver_settings.h"

namespace glimm::tool {

// A top-most borderless window of that size at the top-left corner, of its own class (one per
// procedure), with its own DC as the screensaver's form has; hidden until shown.
HWND MakeBenchShowWindow(const wchar_t* className, WNDPROC procedure, int width, int height);

// The show over FOLDER\ImgSlst1.lst in turn, fitted, with the overlay in a corner: every effect
// or those of `effects` ("1,7"), the start tone `startImage`, `jikan` seconds a picture.
SaverSettings BenchShowSettings(const String& folder, int32_t startImage, const std::string& effects,
                                int32_t jikan);

// The value below which the share p of the values lie (0.5: the median, 1: the largest).
double Percentile(std::vector<double> values, double p);

}  // namespace glimm::tool
