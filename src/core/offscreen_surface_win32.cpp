/*
 * Backs a memory DC with a 32-bit DIB section and reads pixels straight from the section's memory.
 * The constructor sets bits_ last, so an earlier return leaves Ok() false, and both readers test
 * that before touching the memory.
 */
#include "core/offscreen_surface_win32.h"

#include <cstring>

#include "core/dib_store_win32.h"

namespace glimm {

OffscreenSurface::OffscreenSurface(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), dc_(nullptr) {
  if (width_ == 0 || height_ == 0) return;
  // Widened to 64 bits before multiplying: 40000 x 40000 x 4 is 6.4 billion, more than an int
  // holds.
  if (static_cast<unsigned long long>(width_) * static_cast<unsigned long long>(height_) * 4 >
      MaxBitmapBytes())
    return;
  DibInfo info;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width_;
  info.header.biHeight = -height_;  // top-down: row y is at bits_ + y * stride
  info.header.biPlanes = 1;
  info.header.biBitCount = 32;
  info.header.biCompression = BI_RGB;
  void* bits = nullptr;
  section_ = GdiObject<HBITMAP>(CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section_ || !dc_) return;
  selected_ = SelectionGuard(dc_.Get(), section_.Get());
  if (selected_.Selected()) bits_ = static_cast<uint8_t*>(bits);
}

uint32_t OffscreenSurface::PixelArgb(int x, int y) const {
  if (!Ok() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // GDI may batch drawing calls; without the flush the memory could still lack the latest ones.
  GdiFlush();
  const uint8_t* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

Bitmap OffscreenSurface::ToBitmap() const {
  Bitmap copy;
  if (!Ok() || !copy.Create(width_, height_, PixelFormat::Bits32)) return copy;
  GdiFlush();
  const size_t stride = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) std::memcpy(copy.ScanLine(y), bits_ + stride * y, stride);
  return copy;
}

}  // namespace glimm
