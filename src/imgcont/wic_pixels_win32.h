#pragma once

// Copies decoded WIC pictures into bitmaps: WIC hands rows out top-down, the bitmap keeps them
// bottom-up, so each row is copied straight into its scan line.

#include <wincodec.h>

#include "core/bitmap.h"
#include "core/com_ptr_win32.h"

namespace glimm {

// Bitmap in the format the source already has (indexed with its palette, 5-5-5, 5-6-5, 24 and
// 32 bits; black-and-white as 1 bit; 8-bit grey as 24 bits). False when the source's format has
// no such bitmap format, or on any decoding error.
bool CopyNativeFormat(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target);

// 24 bits per pixel, converting where needed (grey and formats Wine's converter refuses to
// 24-bit BGR go through 8-bit grey or 32-bit BGRA).
bool CopyAs24Bits(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target);

// 32 bits per pixel with straight alpha, marked meaningful.
bool CopyAs32BitsAlpha(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target);

// Four-bit indices for 2- and 4-bit indexed or grey sources (two-bit indices widened).
bool CopyAs4BitsIndexed(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target);

// The source's C, M, Y, K bytes as they are (32 bits); false when the source is not 32-bit CMYK.
bool CopyCmykAsIs(IWICBitmapSource* source, Bitmap& target);

// The source's palette (indexed formats); the index of its first fully transparent entry in
// *firstClear (-1 when none). False when the source has no palette.
bool ReadPalette(IWICImagingFactory* factory, IWICBitmapSource* source, std::vector<PaletteEntry>& palette,
                 int* firstClear);

}  // namespace glimm
