#pragma once

// The host services of a show on a window (the main show's, a further monitor's, the little
// preview's or a benchmark's) on Win32; the whole show is the window's ShowDriver
// (show_driver_win32.h).

#include <memory>

#include "core/gdi_canvas_win32.h"
#include "core/gdi_handles_win32.h"
#include "shell/show_ports.h"

namespace glimm {

// The id of the slideshow timer on the window (its WM_TIMER runs Timer1Timer).
inline constexpr UINT_PTR kSlideTimerId = 1;

// Where a show's window lies: over a monitor, or inside another program's window as the little
// preview of Windows' screen saver settings.
enum class ShowSurface { Monitor, Preview };

class WindowSlideshowHost : public SlideshowHost {
 public:
  // Keeps the window's DC for the life of the show: the effects draw on it every tick. Over a
  // monitor, the layout area is the work area of the window's monitor (the main show's window lies
  // on the monitor that holds the pointer), the pointer is hidden and warnings and errors come in
  // boxes. A preview lays out for its window's client area, leaves the pointer alone and shows no
  // box: nobody looks at a box in the settings' monitor picture, and it would hold the show.
  explicit WindowSlideshowHost(HWND window, ShowSurface surface = ShowSurface::Monitor);
  HWND Window() const { return window_; }
  WindowSlideshowHost(const WindowSlideshowHost&) = delete;
  WindowSlideshowHost& operator=(const WindowSlideshowHost&) = delete;

  Rect LayoutArea() override;
  int ScreenBits() override;
  void ShowPointer(bool show) override;
  void ShowWarning(const String& text, const String& caption) override;
  void ShowError(const String& text, const String& caption) override;
  void StartTimer(int32_t periodMs) override;
  Canvas& Screen() override { return *canvas_; }
  LocalTime Now() override;
  int64_t SecondsSinceEpoch() override;
  void Beep() override;

 private:
  HWND window_;
  ShowSurface surface_;
  DcHandle dc_;
  std::unique_ptr<GdiCanvas> canvas_;
};

}  // namespace glimm
