/*
 * Turns a bitmap into BMP bytes: the container lays out the stream, then the palette and pixels
 * are written through the pointers it hands back.
 */
#include "imgcont/bmp_file.h"

#include <algorithm>
#include <cstring>

namespace glimm {

std::vector<uint8_t> EncodeBmpStream(ImgContainer& container, const Bitmap& bitmap) {
  const int bits = ImgContainer::BitsPerPixel(bitmap);
  if (bitmap.Empty() || !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) return {};
  std::vector<uint8_t> stream;
  uint8_t* header = nullptr;
  int stride = 0;
  uint8_t* top = container.BuildDibStream(stream, bits, bitmap.Width(), bitmap.Height(), &header, &stride);
  // The pixels go over as one block, so a different row length would shift every row after the
  // first.
  if (!top || stride != bitmap.Stride()) return {};
  uint8_t* palette = header + 40;
  // A 4-bit bitmap copies at most 16 entries, a 24-bit one none.
  size_t entries = std::min(bitmap.Palette().size(), bits <= 8 ? size_t{1} << bits : size_t{0});
  if (entries > 0) std::memcpy(palette, bitmap.Palette().data(), entries * sizeof(PaletteEntry));
  // Both hold their rows bottom-up with the same padding.
  uint8_t* bottom = top - static_cast<size_t>(bitmap.Height() - 1) * stride;
  std::memcpy(bottom, bitmap.Bits(), bitmap.ByteSize());
  return stream;
}

}  // namespace glimm
