#pragma once

// The portable BMP decoder: turns the bytes of a BMP file into a Bitmap that keeps the file's
// bit depth and palette where the Bitmap can hold them.

#include <cstdint>
#include <vector>

#include "core/bitmap.h"

namespace glimm {

// Decodes a whole BMP file image (file header, information header of any published size,
// palette, pixel rows). Accepts 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed (BI_RGB)
// or with colour masks (BI_BITFIELDS), rows stored bottom-up or top-down; 4- and 8-bit pictures
// also run-length coded (BI_RLE4, BI_RLE8), which keep their bit depth and palette. 16-bit pictures with
// 5-5-5 or 5-6-5 masks keep their format, 32-bit pictures with the usual masks too; any other
// masks are unpacked into 32-bit pixels. Returns false, leaving `target` empty, on any
// inconsistency: truncated data, sizes that overflow or exceed MaxBitmapBytes(), unknown
// compression, a palette larger than the bit depth allows.
bool ReadBmpBytes(const std::vector<uint8_t>& bytes, Bitmap& target);

// Whether the bytes are a BMP file with run-length coded rows.
bool IsRunLengthCodedBmp(const std::vector<uint8_t>& bytes);

}  // namespace glimm
