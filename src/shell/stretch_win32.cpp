#include "shell/stretch_win32.h"

#include "core/dib_store_win32.h"
#include "core/gdi_handles_win32.h"
#include "shell/placement.h"

namespace glimm {

namespace {

bool HalftoneStretch(const Bitmap& source, Bitmap& target) {
  // GDI's stretch does not carry a straight alpha channel through; those pictures take the
  // portable stretch, which averages alpha like the colours.
  if (source.AlphaMeaningful()) return false;
  HBITMAP targetHandle = static_cast<HBITMAP>(target.NativeHandle());
  DibInfo info;
  if (!targetHandle || !DescribeBitmap(source, info)) return false;
  MemoryDc dc(nullptr);
  if (!dc) return false;
  SelectionGuard selected(dc.Get(), targetHandle);
  if (!selected.Selected()) return false;
  SetStretchBltMode(dc.Get(), HALFTONE);
  SetBrushOrgEx(dc.Get(), 0, 0, nullptr);
  const int lines = StretchDIBits(dc.Get(), 0, 0, target.Width(), target.Height(), 0, 0, source.Width(),
                                  source.Height(), source.Bits(), info.Info(), DIB_RGB_COLORS, SRCCOPY);
  GdiFlush();
  return lines > 0;
}

// Whether this GDI's halftone mode really averages: a 2 x 2 black and white checkerboard
// reduced to one pixel must come out grey. Some GDI implementations take every n-th pixel
// instead, which would make fitted photographs ragged; the portable stretch is used there.
bool HalftoneAverages() {
  Bitmap source, target;
  if (!source.Create(2, 2, PixelFormat::Bits24) || !target.Create(1, 1, PixelFormat::Bits24)) return false;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 3; ++c) source.ScanLine(y)[x * 3 + c] = ((x + y) % 2) ? 255 : 0;
  if (!HalftoneStretch(source, target)) return false;
  const int grey = target.ScanLine(0)[1];
  return grey > 64 && grey < 192;
}

}  // namespace

void InstallHalftoneStretch() {
  static const bool averages = HalftoneAverages();
  SetBitmapStretcher(averages ? HalftoneStretch : nullptr);
}

}  // namespace glimm
