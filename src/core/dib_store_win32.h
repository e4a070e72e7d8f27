#pragma once

// Bitmaps whose pixels live in a DIB section, so GDI draws them and draws into them without
// copying, and the installation of the Win32 drawing for bitmaps.

#include <memory>

#include "core/bitmap.h"
#include "core/gdi_handles_win32.h"

namespace glimm {

// A BITMAPINFO with room for 256 colours (or the three colour masks of a 5-6-5 picture).
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// The header of a bottom-up DIB with the bitmap's size, format and palette; false for formats
// GDI cannot take (Device, Custom) and for empty bitmaps.
bool DescribeBitmap(const Bitmap& bitmap, DibInfo& info);

// A pixel store on a DIB section; null when the section cannot be created.
std::unique_ptr<PixelStore> MakeDibPixelStore(const PixelStoreRequest& request);

// Puts every bitmap created from now on into a DIB section, and makes MakeBitmapCanvas draw
// into such bitmaps with GDI (real fonts for the overlay text written into the picture).
void InstallWin32Bitmaps();

}  // namespace glimm
