#include "core/bmp_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace glimm {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kColorSpaceSrgb = 0x73524742;  // 'sRGB'
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// 96 DPI in pixels per metre, as GDI writes it.
constexpr uint32_t kPixelsPerMetre = 3780;

}  // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap& bmp) {
  if (bmp.Empty() || bmp.Bits() == nullptr) return {};
  const int bits = bmp.StorageBits();
  const bool masks565 = bmp.Format() == PixelFormat::Bits16;
  // Straight alpha needs a header that declares the alpha mask (version 4); readers that
  // know only the 40-byte header still find the colours where they expect them.
  const bool alpha = bmp.Format() == PixelFormat::Bits32 && bmp.AlphaMeaningful();
  const uint32_t infoSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
  const size_t paletteCount = bits <= 8 ? bmp.Palette().size() : 0;
  const size_t headers = kFileHeaderSize + infoSize + (masks565 ? 12 : 0);
  const size_t pixelOffset = headers + 4 * paletteCount;
  const size_t fileSize = pixelOffset + bmp.ByteSize();
  if (fileSize > 0xFFFFFFFFu) return {};

  std::vector<uint8_t> out(fileSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(fileSize));
  Put32(out, 10, static_cast<uint32_t>(pixelOffset));
  const size_t info = kFileHeaderSize;
  Put32(out, info, infoSize);
  Put32(out, info + 4, static_cast<uint32_t>(bmp.Width()));
  Put32(out, info + 8, static_cast<uint32_t>(bmp.Height()));
  Put16(out, info + 12, 1);
  Put16(out, info + 14, static_cast<uint32_t>(bits));
  Put32(out, info + 16, (masks565 || alpha) ? kBiBitfields : kBiRgb);
  Put32(out, info + 20, static_cast<uint32_t>(bmp.ByteSize()));
  Put32(out, info + 24, kPixelsPerMetre);
  Put32(out, info + 28, kPixelsPerMetre);
  Put32(out, info + 32, static_cast<uint32_t>(paletteCount));
  if (masks565) {
    Put32(out, info + kInfoHeaderSize, 0xF800);
    Put32(out, info + kInfoHeaderSize + 4, 0x07E0);
    Put32(out, info + kInfoHeaderSize + 8, 0x001F);
  }
  if (alpha) {
    Put32(out, info + 40, 0x00FF0000);
    Put32(out, info + 44, 0x0000FF00);
    Put32(out, info + 48, 0x000000FF);
    Put32(out, info + 52, 0xFF000000);
    Put32(out, info + 56, kColorSpaceSrgb);
  }
  for (size_t i = 0; i < paletteCount; ++i) {
    const PaletteEntry& e = bmp.Palette()[i];
    uint8_t* p = out.data() + headers + 4 * i;
    p[0] = e.blue;
    p[1] = e.green;
    p[2] = e.red;
    p[3] = 0;
  }
  std::memcpy(out.data() + pixelOffset, bmp.Bits(), bmp.ByteSize());
  return out;
}

bool WriteBmpFile(const String& path, const Bitmap& bmp) {
  std::vector<uint8_t> bytes = EncodeBmp(bmp);
  if (bytes.empty()) return false;
  std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

}  // namespace glimm
