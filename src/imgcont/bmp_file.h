#pragma once

// A bitmap as the bytes of an uncompressed BMP file, laid out by BuildDibStream.

#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "imgcont/img_container.h"

namespace glimm {

// Empty when the bitmap is empty, its format has no BMP layout here (15/16 bits), or the stream
// could not be obtained.
std::vector<uint8_t> EncodeBmpStream(ImgContainer& container, const Bitmap& bitmap);

}  // namespace glimm
