/*
 * Supplies the headless drawing surface and the peak memory figure, each through a replaceable
 * function pointer. While a pointer is null, the software surface or the /proc reader does the
 * work, so an installer has to run before the first call that should use it.
 */
#include "render_surface.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "core/software_canvas.h"

namespace glimm::tool {

namespace {

class SoftwareSurface : public RenderSurface {
 public:
  SoftwareSurface(int width, int height) {
    pixels_.Create(width, height, PixelFormat::Bits32);
    canvas_ = std::make_unique<SoftwareCanvas>(pixels_);
  }
  Canvas& Screen() override { return *canvas_; }
  Bitmap Frame() override { return pixels_; }

 private:
  Bitmap pixels_;
  // Built over pixels_, so it is declared after it and destroyed before it.
  std::unique_ptr<SoftwareCanvas> canvas_;
};

std::unique_ptr<RenderSurface> MakeSoftwareSurface(int width, int height) {
  return std::make_unique<SoftwareSurface>(width, height);
}

// Linux: the high-water mark of the resident set; other systems without a reader give 0.
long long ReadProcPeak() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The kernel gives this value in kB: "VmHWM: 2048 kB" returns 2097152.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  return 0;
}

// Constant initialisation sets the null before any static constructor runs, so it cannot overwrite
// a maker installed by one.
constinit RenderSurfaceMaker g_surfaceMaker = nullptr;
constinit PeakMemoryReader g_peakReader = nullptr;

}  // namespace

void SetRenderSurfaceMaker(RenderSurfaceMaker maker) { g_surfaceMaker = maker; }

std::unique_ptr<RenderSurface> MakeRenderSurface(int width, int height) {
  return (g_surfaceMaker ? g_surfaceMaker : MakeSoftwareSurface)(width, height);
}

void SetPeakMemoryReader(PeakMemoryReader reader) { g_peakReader = reader; }

long long PeakMemoryBytes() { return g_peakReader ? g_peakReader() : ReadProcPeak(); }

bool ParseSize(const std::string& text, int* width, int* height) {
  // 640x480 passes and 0x480 fails; the outputs may already be changed when the result is false.
  return std::sscanf(text.c_str(), "%dx%d", width, height) == 2 && *width > 0 && *height > 0;
}

}  // namespace glimm::tool
