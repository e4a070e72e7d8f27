/*
 * Derives every size and offset of a BMP file image from a bit-count code and the dimensions, then
 * writes the headers as little-endian bytes. LayoutForCode picks the depth and palette,
 * MakeDibHeader fills the template from them, and WriteDibHeader serialises it. Put16 and Put32
 * return the position after what they wrote, so the order of the calls is the file layout.
 */
#include "imgcont/dib_header.h"

namespace glimm {

namespace {

struct CodeLayout {
  uint32_t bitCount;
  uint16_t paletteColors;
};

CodeLayout LayoutForCode(int code) {
  switch (code) {
    case 1:
      return {1, 2};
    case 2:  // two-bit pictures are stored as four-bit ones
    case 4:
      return {4, 16};
    case 8:
      return {8, 256};
    case 0:
    case 24:
      return {24, 0};
    default:
      return {static_cast<uint32_t>(code), 0};  // 16 and 32: 2^bits kept in 16 bits is 0
  }
}

uint8_t* Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  return p + 2;
}

uint8_t* Put32(uint8_t* p, uint32_t v) {
  p = Put16(p, v & 0xFFFF);
  return Put16(p, v >> 16);
}

}  // namespace

DibHeaderTemplate MakeDibHeader(int code, int width, int height) {
  CodeLayout layout = LayoutForCode(code);
  // Only the low 16 bits count: 65537 becomes 1 and -1 becomes 65535.
  uint32_t w = static_cast<uint16_t>(width);
  uint32_t h = static_cast<uint16_t>(height);
  DibHeaderTemplate t;
  t.paletteColors = layout.paletteColors;
  t.paletteBytes = static_cast<uint16_t>(layout.paletteColors * 4u);
  // Rounds the row up to a multiple of four bytes: 5 pixels of 24 bits give (120 + 31) / 8 = 18,
  // masked to 16, for 15 bytes of data.
  t.stride = ((static_cast<uint64_t>(w) * layout.bitCount + 31) / 8) & ~uint64_t{3};
  t.pixelBytes = static_cast<uint32_t>(static_cast<uint64_t>(t.stride) * h);
  t.streamBytes = uint64_t{kDibHeadersSize} + t.paletteBytes + uint64_t{t.stride} * h;
  t.fileSize = kDibHeadersSize + t.paletteBytes + t.pixelBytes;
  t.pixelOffset = kDibHeadersSize + t.paletteBytes;
  t.width = static_cast<int32_t>(w);
  t.height = static_cast<int32_t>(h);
  t.bitCount = static_cast<uint16_t>(layout.bitCount);
  t.imageSize = t.pixelBytes;
  t.colorsUsed = t.paletteColors;
  return t;
}

// `out` needs room for 54 bytes. Writing field by field avoids the padding a compiler may put
// after the two-byte signature.
void WriteDibHeader(const DibHeaderTemplate& t, uint8_t* out) {
  uint8_t* p = Put16(out, t.signature);
  p = Put32(p, t.fileSize);
  p = Put32(p, t.reserved);
  p = Put32(p, t.pixelOffset);
  p = Put32(p, t.headerSize);
  p = Put32(p, static_cast<uint32_t>(t.width));
  p = Put32(p, static_cast<uint32_t>(t.height));
  p = Put16(p, t.planes);
  p = Put16(p, t.bitCount);
  p = Put32(p, t.compression);
  p = Put32(p, t.imageSize);
  p = Put32(p, static_cast<uint32_t>(t.xPelsPerMeter));
  p = Put32(p, static_cast<uint32_t>(t.yPelsPerMeter));
  p = Put32(p, t.colorsUsed);
  Put32(p, t.colorsImportant);
}

}  // namespace glimm
