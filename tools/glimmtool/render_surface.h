#pragma once

// The drawing surface of the headless commands: a software frame buffer, or on Windows an
// off-screen GDI surface drawn through the real GDI canvas.

#include <memory>

#include "core/bitmap.h"
#include "core/canvas.h"

namespace glimm::tool {

class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual Canvas& Screen() = 0;
  // A copy of what the surface shows, as a 32-bit bitmap.
  virtual Bitmap Frame() = 0;
};

using RenderSurfaceMaker = std::unique_ptr<RenderSurface> (*)(int width, int height);
// Installed by the Windows build before main runs; the software surface otherwise.
void SetRenderSurfaceMaker(RenderSurfaceMaker maker);
std::unique_ptr<RenderSurface> MakeRenderSurface(int width, int height);

// Peak memory of the process in bytes (0 when unknown); the Windows build installs its own.
using PeakMemoryReader = long long (*)();
void SetPeakMemoryReader(PeakMemoryReader reader);
long long PeakMemoryBytes();

// "WxH" to a size; false when it does not parse to two positive numbers.
bool ParseSize(const std::string& text, int* width, int* height);

}  // namespace glimm::tool
