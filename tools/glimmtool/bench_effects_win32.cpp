// The Windows drawing targets of `glimmtool bench effects`: GDI into an off-screen DIB section,
// and GDI onto a top-most window of the picture's size (the screensaver's own situation).

#include <windows.h>

#include <cstdio>
#include <memory>

#include "core/gdi_handles_win32.h"

#include "bench_effects_targets.h"
#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"

namespace glimm::tool {

namespace {

class OffscreenTarget : public EffectBenchTarget {
 public:
  OffscreenTarget(int width, int height) : surface_(width, height), canvas_(surface_.Dc()) {}
  bool Ok() const { return surface_.Ok(); }
  Canvas& Screen() override { return canvas_; }
  void Flush() override { GdiFlush(); }

 private:
  // Must stay declared before canvas_: members are built in this order and destroyed in reverse,
  // so the canvas never outlives the surface whose DC it was given.
  OffscreenSurface surface_;
  GdiCanvas canvas_;
};

std::unique_ptr<EffectBenchTarget> MakeOffscreenTarget(int width, int height) {
  auto target = std::make_unique<OffscreenTarget>(width, height);
  // The constructor cannot report failure, so it is checked here before anything draws; on nullptr
  // the bench prints "not available" and goes on to the next target.
  if (!target->Ok()) return nullptr;
  return target;
}

// A borderless black window like the screensaver's, on which every call reaches the display.
class WindowTarget : public EffectBenchTarget {
 public:
  static const wchar_t* WindowClass() {
    // Registers the class on the first call only; later windows reuse the result.
    static const ATOM atom = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      wc.lpszClassName = L"GlimmBenchEffects";
      return RegisterClassExW(&wc);
    }();
    // STATIC is a class Windows itself provides, so a window can still be created when
    // registration fails.
    return atom ? L"GlimmBenchEffects" : L"STATIC";
  }

  static std::unique_ptr<WindowTarget> Create(int width, int height) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST, WindowClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
      std::fprintf(stderr, "bench effects: no window (error %lu)\n", GetLastError());
      return nullptr;
    }
    return std::unique_ptr<WindowTarget>(new WindowTarget(window));
  }
  ~WindowTarget() override {
    // The canvas draws through the DC, and the DC was taken from the window, so they go in that
    // order. Left to the automatic member cleanup, both would outlast DestroyWindow.
    canvas_.reset();
    dc_.reset();
    DestroyWindow(window_);
  }
  Canvas& Screen() override { return *canvas_; }
  void Flush() override { GdiFlush(); }

 private:
  explicit WindowTarget(HWND window) : window_(window) {
    // Has a pending WM_PAINT handled now, before the canvas exists, as no message loop runs here.
    UpdateWindow(window_);
    dc_ = std::make_unique<DcHandle>(window_);
    canvas_ = std::make_unique<GdiCanvas>(dc_->Get());
  }
  HWND window_;
  std::unique_ptr<DcHandle> dc_;
  std::unique_ptr<GdiCanvas> canvas_;
};

std::unique_ptr<EffectBenchTarget> MakeWindowTarget(int width, int height) {
  return WindowTarget::Create(width, height);
}

const EffectBenchTargetRegistration offscreen{1, "offscreen", MakeOffscreenTarget};
// Orders 1 and 2 come after the software target's 0, so a full run ends on the window. If it
// cannot be created, the summary keeps the figures of the last target that ran.
const EffectBenchTargetRegistration window{2, "window", MakeWindowTarget};

}  // namespace

}  // namespace glimm::tool
