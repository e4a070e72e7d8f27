#include "core/pixel_format.h"

namespace glimm {

namespace {

struct FormatBits {
  PixelFormat format;
  int storage;
  int color;
};

// Device and Custom have no row layout of their own and are absent (0 bits).
constexpr FormatBits kFormatBits[] = {
    {PixelFormat::Bits1, 1, 1},    {PixelFormat::Bits4, 4, 4},    {PixelFormat::Bits8, 8, 8},
    {PixelFormat::Bits15, 16, 15}, {PixelFormat::Bits16, 16, 16}, {PixelFormat::Bits24, 24, 24},
    {PixelFormat::Bits32, 32, 32},
};

constexpr const FormatBits* Find(PixelFormat format) {
  for (const FormatBits& row : kFormatBits)
    if (row.format == format) return &row;
  return nullptr;
}

}  // namespace

int FormatStorageBits(PixelFormat format) {
  const FormatBits* row = Find(format);
  return row ? row->storage : 0;
}

int FormatColorBits(PixelFormat format) {
  const FormatBits* row = Find(format);
  return row ? row->color : 0;
}

PixelFormat FormatFromStorageBits(int bitCount) {
  // The first row with this storage size: 16 bits stand for 5-6-5, as a plain 16-bit DIB holds.
  for (const FormatBits& row : kFormatBits)
    if (row.storage == bitCount && row.color == bitCount) return row.format;
  return PixelFormat::Device;
}

}  // namespace glimm
