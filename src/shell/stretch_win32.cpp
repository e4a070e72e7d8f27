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
  return lines != 0 && lines != GDI_ERROR;
}

}  // namespace

void InstallHalftoneStretch() { SetBitmapStretcher(HalftoneStretch); }

}  // namespace glimm
