#pragma once

// Decodes the bytes of an uncompressed BMP file (1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up
// or top-down, BI_RGB or BI_BITFIELDS) into a bitmap of the same depth and palette. The portable
// build's only decoder: tests and headless tools build their pictures as BMP.

#include "core/bitmap.h"
#include "imgcont/picture_header.h"

namespace glimm {

// False (target emptied) for anything else, truncated data or a size the process cannot hold.
bool DecodeBmp(ByteView bytes, Bitmap& target);

}  // namespace glimm
