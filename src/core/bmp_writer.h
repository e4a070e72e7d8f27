#pragma once

// Writes a Bitmap as a BMP file: the pictures that `glimmtool` renders headless and the
// in-memory BMP images the pixel operations pass around.

#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/text.h"

namespace glimm {

// The complete BMP file image of the bitmap: 14-byte file header, 40-byte information header,
// the palette for 1-, 4- and 8-bit pictures (all entries the bitmap holds, as colours used),
// the 5-6-5 masks for 16-bit pictures, then the rows bottom-up exactly as the bitmap stores
// them. An empty bitmap gives an empty vector.
std::vector<uint8_t> EncodeBmp(const Bitmap& bmp);

// Writes EncodeBmp(bmp) to the file; false when the bitmap is empty or the file cannot be
// written completely.
bool WriteBmpFile(const String& path, const Bitmap& bmp);

}  // namespace glimm
