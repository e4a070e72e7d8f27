// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"
#include "render_surface.h"

namespace glimm::tool {

namespace {

class GdiSurface : public RenderSurface {
 public:
  GdiSurface(int width, int height) : surface_(width, height), canvas_(surface_.Dc()) {}
  Canvas& Screen() override { return canvas_; }
  Bitmap Frame() override {
    // GDI batches drawing calls per thread; without the flush, the pixels read next could lack the
    // latest drawing.
    GdiFlush();
    return surface_.ToBitmap();
  }

 private:
  // Must stay ahead of canvas_, whose constructor takes this surface's device context.
  OffscreenSurface surface_;
  GdiCanvas canvas_;
};

std::unique_ptr<RenderSurface> MakeGdiSurface(int width, int height) {
  return std::make_unique<GdiSurface>(width, height);
}

// Reports the peak working set, or 0 when the query fails.
long long ReadPeakPrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
  return static_cast<long long>(counters.PeakWorkingSetSize);
}

// The constructor of this static object runs before wmain, so both functions are in place when a
// command starts.
struct Install {
  Install() {
    SetRenderSurfaceMaker(MakeGdiSurface);
    SetPeakMemoryReader(ReadPeakPrivateBytes);
  }
} install;

}  // namespace

}  // namespace glimm::tool
