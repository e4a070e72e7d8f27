#pragma once

// What every window of the show does alike: the black windows, the shows of further monitors and
// the benchmarks' windows. Each returns true, with the message's result in *result, when it
// handled the message.

#include <windows.h>

namespace glimm {

// No pointer over the window, and the whole window painted black without erasing first.
bool HandleBlackWindow(HWND hwnd, UINT msg, LRESULT* result);

// Input on a window beside the main one goes to the main window, whose exit rules decide as if it
// had happened there (mouse moves count together over all windows); the window takes no
// activation, so that the keys keep going to the main window.
bool ForwardInputToMain(HWND main, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace glimm
