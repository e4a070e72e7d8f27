#pragma once

// The headers of an uncompressed bottom-up BMP file image, as BuildDibStream lays them out.

#include <cstdint>

namespace glimm {

struct DibHeaderTemplate {
  // BITMAPFILEHEADER
  uint16_t signature = 0x4D42;
  uint32_t fileSize = 0;
  uint32_t reserved = 0;
  uint32_t pixelOffset = 0;
  // BITMAPINFOHEADER
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
  // Derived sizes, kept in the widths the layout rules use.
  uint16_t paletteColors = 0;
  uint16_t paletteBytes = 0;
  uint32_t pixelBytes = 0;
  uint32_t stride = 0;
  // The whole image in 64 bits: the 32-bit fields above wrap for 65535 x 65535 pictures.
  uint64_t streamBytes = 0;
};

inline constexpr int kDibHeadersSize = 54;

// Headers for a bit-count code (1, 2 and 4 give palettised 1- and 4-bit rows, 8 an 8-bit palette,
// 0 means 24, anything else is the bit count itself without palette). Width and height count as
// 16-bit unsigned values; rows are padded to whole 32-bit words.
DibHeaderTemplate MakeDibHeader(int code, int width, int height);

// The 54 little-endian header bytes.
void WriteDibHeader(const DibHeaderTemplate& header, uint8_t* out);

}  // namespace glimm
