#pragma once

// The windows of the show: black, borderless and without a pointer. The main form, the further
// monitors' shows, the covers of the other monitors and the benchmarks' windows are made from
// these bases.
//
// Threads: the window's thread only.

#include <windows.h>

#include "core/geometry.h"
#include "core/window_base_win32.h"

namespace glimm {

// A black window: no pointer over it, and the whole window painted black without erasing first.
class BlackWindow : public WindowBase {
 protected:
  // Registers the class once (CS_OWNDC: a show keeps the window's DC for its whole life) and
  // creates a popup window over `area`, hidden.
  bool CreateBlack(const wchar_t* className, DWORD exStyle, const Rect& area, UINT classStyle = CS_OWNDC,
                   HICON icon = nullptr, const String& caption = String());
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A black window beside the main one, top-most, covering a monitor. It is not owned by the main
// window (an owned window always lies above its owner, and monitors may overlap); a tool window, so
// it gets no task bar button. Its input goes to the main window, whose exit rules decide as if it
// had happened there (mouse moves count together over all windows); it takes no activation, so the
// keys keep going to the main window.
class SideWindow : public BlackWindow {
 public:
  // Shown at once, without activation.
  SideWindow(HWND main, const wchar_t* className, const Rect& monitor);
  // Covers `monitor` now.
  void MoveTo(const Rect& monitor);
  const Rect& Monitor() const { return monitor_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  HWND main_;
  Rect monitor_;
};

}  // namespace glimm
