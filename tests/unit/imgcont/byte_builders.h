#pragma once

// Small picture files built byte by byte for the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace glimm::test {

using Bytes = std::vector<uint8_t>;

inline void Put16Le(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32Le(Bytes& b, uint32_t v) {
  Put16Le(b, v & 0xFFFF);
  Put16Le(b, v >> 16);
}
inline void Put32Be(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A BMP file: 40-byte header (plus three masks for BI_BITFIELDS), palette, rows as given
// (already padded, in file order).
inline Bytes BmpFile(int32_t width, int32_t height, int bitCount, const std::vector<uint32_t>& palette,
                     const Bytes& rows, uint32_t compression = 0, const std::vector<uint32_t>& masks = {}) {
  Bytes b = {'B', 'M'};
  uint32_t offset = 54 + static_cast<uint32_t>(masks.size() * 4 + palette.size() * 4);
  Put32Le(b, offset + static_cast<uint32_t>(rows.size()));
  Put32Le(b, 0);
  Put32Le(b, offset);
  Put32Le(b, 40);
  Put32Le(b, static_cast<uint32_t>(width));
  Put32Le(b, static_cast<uint32_t>(height));
  Put16Le(b, 1);
  Put16Le(b, static_cast<uint32_t>(bitCount));
  Put32Le(b, compression);
  Put32Le(b, static_cast<uint32_t>(rows.size()));
  Put32Le(b, 0);
  Put32Le(b, 0);
  Put32Le(b, static_cast<uint32_t>(palette.size()));
  Put32Le(b, 0);
  for (uint32_t m : masks) Put32Le(b, m);
  for (uint32_t c : palette) Put32Le(b, c);  // 0x00RRGGBB little-endian: blue, green, red, 0
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

inline void PngChunk(Bytes& b, const char* type, const Bytes& data) {
  Put32Be(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  Put32Be(b, 0);  // CRC: the header readers do not check it
}

// PNG signature and IHDR, then the given chunks (type, data) and an empty IDAT.
inline Bytes PngFile(uint32_t width, uint32_t height, int bitDepth, int colorType,
                     const std::vector<std::pair<std::string, Bytes>>& chunks = {}) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  Put32Be(ihdr, width);
  Put32Be(ihdr, height);
  ihdr.push_back(static_cast<uint8_t>(bitDepth));
  ihdr.push_back(static_cast<uint8_t>(colorType));
  ihdr.insert(ihdr.end(), {0, 0, 0});
  PngChunk(b, "IHDR", ihdr);
  for (const auto& [type, data] : chunks) PngChunk(b, type.c_str(), data);
  PngChunk(b, "IDAT", {});
  PngChunk(b, "IEND", {});
  return b;
}

// Packed field of a colour table of 2^bits entries (0: no table).
inline uint8_t GifTableField(int bits) { return bits == 0 ? 0 : static_cast<uint8_t>(0x80 | (bits - 1)); }

inline void GifTable(Bytes& b, int bits) {
  if (bits > 0) b.insert(b.end(), size_t{3} << bits, 0x40);
}

struct GifFrameSpec {
  int left, top, width, height;
  int localTableBits;
};

// GIF89a with a graphic control extension before each frame and one data sub-block per frame.
inline Bytes GifFile(int width, int height, int globalBits, const std::vector<GifFrameSpec>& frames,
                     bool trailer = true) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16Le(b, static_cast<uint32_t>(width));
  Put16Le(b, static_cast<uint32_t>(height));
  b.push_back(GifTableField(globalBits));
  b.push_back(0);
  b.push_back(0);
  GifTable(b, globalBits);
  for (const GifFrameSpec& f : frames) {
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
    b.push_back(0x2C);
    Put16Le(b, static_cast<uint32_t>(f.left));
    Put16Le(b, static_cast<uint32_t>(f.top));
    Put16Le(b, static_cast<uint32_t>(f.width));
    Put16Le(b, static_cast<uint32_t>(f.height));
    b.push_back(GifTableField(f.localTableBits));
    GifTable(b, f.localTableBits);
    b.insert(b.end(), {2, 3, 0x44, 0x01, 0, 0});  // min code size 2, one 3-byte sub-block, end
  }
  if (trailer) b.push_back(0x3B);
  return b;
}

}  // namespace glimm::test
