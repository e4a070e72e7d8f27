/*
 * Decodes BMP bytes in stages, each relying on the checks of the one before. The header fields are
 * read into a layout, the layout picks a pixel format, and the claimed size is held against the
 * process's limit and the bytes present. Only then is a local bitmap created and filled with
 * palette and rows. The target is emptied at the start and receives the bitmap at the very end, so
 * a failure at any stage leaves it empty.
 */
#include "imgcont/bmp_reader.h"

#include <cstdint>
#include <cstring>

namespace glimm {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t{Le16(p)} | (uint32_t{Le16(p + 2)} << 16); }

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  uint32_t headerSize = 0;
  uint32_t pixelOffset = 0;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

bool ReadLayout(ByteView b, BmpLayout& l) {
  // 54 bytes are the 14-byte file header and the smallest accepted info header of 40, so the
  // fixed-offset reads below stay inside the data.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  l.pixelOffset = Le32(b.data() + 10);
  l.headerSize = Le32(b.data() + 14);
  if (l.headerSize < 40 || l.headerSize > b.size() - 14) return false;
  int32_t w = static_cast<int32_t>(Le32(b.data() + 18));
  int32_t h = static_cast<int32_t>(Le32(b.data() + 22));
  // INT32_MIN is refused because negating it for a top-down height would overflow.
  if (w <= 0 || h == 0 || h == INT32_MIN || Le16(b.data() + 26) != 1) return false;
  l.width = w;
  l.topDown = h < 0;
  l.height = h < 0 ? -h : h;
  l.bitCount = Le16(b.data() + 28);
  l.compression = Le32(b.data() + 30);
  l.colorsUsed = Le32(b.data() + 46);
  if (l.compression == kBiBitfields) {
    // The masks follow a 40-byte header, or sit inside a V4/V5 header.
    if (b.size() < 66) return false;
    l.redMask = Le32(b.data() + 54);
    l.greenMask = Le32(b.data() + 58);
    l.blueMask = Le32(b.data() + 62);
  }
  return true;
}

PixelFormat FormatFor(const BmpLayout& l) {
  switch (l.bitCount) {
    case 1:
      return PixelFormat::Bits1;
    case 4:
      return PixelFormat::Bits4;
    case 8:
      return PixelFormat::Bits8;
    case 16:
      if (l.compression == kBiBitfields && l.redMask == 0xF800 && l.greenMask == 0x07E0 &&
          l.blueMask == 0x001F)
        return PixelFormat::Bits16;
      // 16-bit pixels without masks are 5-5-5; 5-6-5 has to be declared by its masks. Other masks
      // end as Device, which DecodeBmp refuses.
      if (l.compression == kBiRgb || (l.redMask == 0x7C00 && l.greenMask == 0x03E0 && l.blueMask == 0x001F))
        return PixelFormat::Bits15;
      return PixelFormat::Device;
    case 24:
      return l.compression == kBiRgb ? PixelFormat::Bits24 : PixelFormat::Device;
    case 32:
      return PixelFormat::Bits32;
    default:
      return PixelFormat::Device;
  }
}

bool ReadPalette(ByteView b, const BmpLayout& l, Bitmap& target) {
  size_t maxEntries = size_t{1} << l.bitCount;
  // Zero means a full palette, and a larger count is cut to it: at 8 bits both 0 and 300 give 256
  // entries.
  size_t entries = l.colorsUsed == 0 || l.colorsUsed > maxEntries ? maxEntries : l.colorsUsed;
  size_t start = 14 + size_t{l.headerSize};
  if (start + entries * 4 > b.size()) return false;
  std::vector<PaletteEntry> palette(entries);
  std::memcpy(palette.data(), b.data() + start, entries * 4);
  for (PaletteEntry& e : palette) e.reserved = 0;
  target.SetPalette(std::move(palette));
  return true;
}

}  // namespace

bool DecodeBmp(ByteView b, Bitmap& target) {
  target.Clear();
  BmpLayout l;
  if (!ReadLayout(b, l)) return false;
  if (l.compression != kBiRgb && !(l.compression == kBiBitfields && (l.bitCount == 16 || l.bitCount == 32)))
    return false;
  PixelFormat format = FormatFor(l);
  if (format == PixelFormat::Device) return false;
  if (!ClaimedSizeFits(ClaimedSize{static_cast<uint32_t>(l.width), static_cast<uint32_t>(l.height)}))
    return false;
  // The rows must be in the file before anything is allocated: a truncated file of a few bytes
  // may claim hundreds of megabytes.
  const uint64_t stride = (static_cast<uint64_t>(l.width) * static_cast<uint64_t>(l.bitCount) + 31) / 32 * 4;
  // The offset is compared first so that the subtraction cannot wrap below zero.
  if (l.pixelOffset > b.size() || stride * static_cast<uint64_t>(l.height) > b.size() - l.pixelOffset)
    return false;
  Bitmap bmp;
  if (!bmp.Create(l.width, l.height, format)) return false;
  // Rows are copied whole, padding included, so both strides must match: 3 pixels at 24 bits take
  // 9 bytes, padded to 12.
  if (static_cast<uint64_t>(bmp.Stride()) != stride) return false;
  if (l.bitCount <= 8 && !ReadPalette(b, l, bmp)) return false;
  const size_t rowBytes = static_cast<size_t>(stride);  // within the file's size, checked above
  const uint8_t* rows = b.data() + l.pixelOffset;
  for (int r = 0; r < l.height; ++r) {
    // In a bottom-up file of height 3, picture row 0 comes from file row 2.
    int fileRow = l.topDown ? r : l.height - 1 - r;  // file row holding picture row r
    std::memcpy(bmp.ScanLine(r), rows + static_cast<size_t>(fileRow) * rowBytes, rowBytes);
  }
  target = std::move(bmp);
  return true;
}

}  // namespace glimm
