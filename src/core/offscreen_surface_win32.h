#pragma once

// An off-screen 32-bit picture with its own memory DC, for headless rendering and benchmarks:
// draw into it through a GdiCanvas on Dc(), then read the pixels back.

#include "core/bitmap.h"
#include "core/gdi_handles_win32.h"

namespace glimm {

class OffscreenSurface {
 public:
  // A black surface; Ok() is false when GDI could not create it.
  OffscreenSurface(int width, int height);
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  bool Ok() const { return bits_ != nullptr && dc_ && selected_.Selected(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HDC Dc() const { return dc_.Get(); }

  // The colour of one pixel as 0xAARRGGBB with the alpha byte as GDI left it.
  uint32_t PixelArgb(int x, int y) const;
  // A copy of the pixels as a 32-bit Bitmap (for WriteBmpFile); empty when !Ok().
  Bitmap ToBitmap() const;

 private:
  int width_;
  int height_;
  uint8_t* bits_ = nullptr;  // top-down rows of width_ * 4 bytes
  GdiObject<HBITMAP> section_;
  MemoryDc dc_;
  SelectionGuard selected_;  // declared last: deselects before the DC and the section go
};

}  // namespace glimm
