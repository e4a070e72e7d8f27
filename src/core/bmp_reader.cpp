#include "core/bmp_reader.h"

#include <cstring>
#include <limits>

namespace glimm {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// One colour mask of a BI_BITFIELDS picture: a contiguous run of bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  bool Init(uint32_t m, int bitCount) {
    mask = m;
    if (m == 0) return true;
    if (bitCount < 32 && (m >> bitCount) != 0) return false;
    while (((m >> shift) & 1) == 0) ++shift;
    uint32_t run = m >> shift;
    while (bits < 32 && ((run >> bits) & 1) != 0) ++bits;
    return bits == 32 || (run >> bits) == 0;  // no holes in the mask
  }
  // The channel's value widened (or narrowed) to 8 bits; a missing channel reads as 0.
  uint8_t Expand(uint32_t pixel) const {
    if (mask == 0) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | v;
    int total = ((8 + bits - 1) / bits) * bits;
    return static_cast<uint8_t>(out >> (total - 8));
  }
};

struct Header {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top-down
  int bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool hasAlphaMask = false;
  size_t paletteOffset = 0;  // from the start of the file
  int paletteEntrySize = 4;
};

bool ReadInfoHeader(const std::vector<uint8_t>& bytes, Header& h) {
  if (bytes.size() < kFileHeaderSize + 4) return false;
  const uint8_t* info = bytes.data() + kFileHeaderSize;
  h.headerSize = U32(info);
  if (h.headerSize > bytes.size() - kFileHeaderSize) return false;
  if (h.headerSize == kCoreHeaderSize) {
    h.width = U16(info + 4);
    h.height = U16(info + 6);
    if (U16(info + 8) != 1) return false;
    h.bitCount = U16(info + 10);
    h.paletteEntrySize = 3;
    h.paletteOffset = kFileHeaderSize + kCoreHeaderSize;
    return true;
  }
  if (h.headerSize < 40) return false;
  h.width = S32(info + 4);
  h.height = S32(info + 8);
  if (U16(info + 12) != 1) return false;
  h.bitCount = U16(info + 14);
  h.compression = U32(info + 16);
  h.colorsUsed = U32(info + 32);
  h.paletteOffset = kFileHeaderSize + h.headerSize;
  if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
    // A 40-byte header is followed by the masks; larger headers hold them themselves.
    size_t maskCount = (h.compression == kBiAlphaBitfields || h.headerSize >= 56) ? 4 : 3;
    size_t maskStart = kFileHeaderSize + 40;
    if (bytes.size() < maskStart + 4 * maskCount) return false;
    for (size_t i = 0; i < maskCount; ++i) h.masks[i] = U32(bytes.data() + maskStart + 4 * i);
    h.hasAlphaMask = maskCount == 4 && h.masks[3] != 0;
    if (h.headerSize == 40) h.paletteOffset += 4 * maskCount;
  }
  return true;
}

bool HeaderConsistent(const Header& h) {
  if (h.width <= 0 || h.height == 0 || h.height == std::numeric_limits<int32_t>::min()) return false;
  switch (h.bitCount) {
    case 1:
    case 24:
      return h.compression == kBiRgb;
    // Run-length coded rows are always stored bottom-up.
    case 4:
      return h.compression == kBiRgb || (h.compression == kBiRle4 && h.height > 0);
    case 8:
      return h.compression == kBiRgb || (h.compression == kBiRle8 && h.height > 0);
    case 16:
    case 32:
      return h.compression == kBiRgb || h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    default:
      return false;
  }
}

bool ReadPalette(const std::vector<uint8_t>& bytes, const Header& h, size_t count,
                 std::vector<PaletteEntry>& palette) {
  size_t size = count * static_cast<size_t>(h.paletteEntrySize);
  if (h.paletteOffset > bytes.size() || size > bytes.size() - h.paletteOffset) return false;
  palette.resize(count);
  const uint8_t* p = bytes.data() + h.paletteOffset;
  for (size_t i = 0; i < count; ++i, p += h.paletteEntrySize) palette[i] = {p[0], p[1], p[2], 0};
  return true;
}

bool StandardMasks(const Header& h, uint32_t red, uint32_t green, uint32_t blue) {
  return h.masks[0] == red && h.masks[1] == green && h.masks[2] == blue;
}

// The format the picture is stored in, or Custom when its pixels must be unpacked.
PixelFormat TargetFormat(const Header& h) {
  switch (h.bitCount) {
    case 1:
      return PixelFormat::Bits1;
    case 4:
      return PixelFormat::Bits4;
    case 8:
      return PixelFormat::Bits8;
    case 24:
      return PixelFormat::Bits24;
    case 16:
      if (h.compression == kBiRgb || (StandardMasks(h, 0x7C00, 0x03E0, 0x001F) && !h.hasAlphaMask))
        return PixelFormat::Bits15;
      if (StandardMasks(h, 0xF800, 0x07E0, 0x001F) && !h.hasAlphaMask) return PixelFormat::Bits16;
      return PixelFormat::Custom;
    default:
      if (h.compression == kBiRgb) return PixelFormat::Bits32;
      if (StandardMasks(h, 0xFF0000, 0x00FF00, 0x0000FF) && (h.masks[3] == 0 || h.masks[3] == 0xFF000000u))
        return PixelFormat::Bits32;
      return PixelFormat::Custom;
  }
}

void UnpackMaskedRow(const Channel (&ch)[4], int bitCount, const uint8_t* src, int width, uint8_t* dst) {
  for (int x = 0; x < width; ++x) {
    uint32_t v = bitCount == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
    dst[4 * x + 0] = ch[2].Expand(v);
    dst[4 * x + 1] = ch[1].Expand(v);
    dst[4 * x + 2] = ch[0].Expand(v);
    dst[4 * x + 3] = ch[3].mask != 0 ? ch[3].Expand(v) : 255;
  }
}

// A declared alpha channel counts only when it carries something: all-zero alpha is what
// programs write when they ignore the channel, and drawing it would make the picture vanish.
bool AlphaCarriesInformation(const Bitmap& bmp) {
  for (int y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x)
      if (row[4 * x + 3] != 0) return true;
  }
  return false;
}

bool IsRunLength(const Header& h) { return h.compression == kBiRle8 || h.compression == kBiRle4; }

// Writes palette index `index` at (x, y), y counted from the bottom row; places outside the
// picture (a code may run past a row's end) are skipped.
void PutIndex(Bitmap& target, int bitCount, int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) return;
  uint8_t* row = target.ScanLine(target.Height() - 1 - y);
  if (bitCount == 8) {
    row[x] = index;
    return;
  }
  uint8_t& pair = row[x / 2];
  pair = (x & 1) ? static_cast<uint8_t>((pair & 0xF0) | (index & 0x0F))
                 : static_cast<uint8_t>((pair & 0x0F) | ((index & 0x0F) << 4));
}

// BI_RLE8 and BI_RLE4 codes, bottom row first. Pixels the codes skip (end of line, delta, an
// early end) keep index 0; the file leaves them undefined. Data that ends without the
// end-of-picture code keeps what it decoded so far.
bool DecodeRunLength(const uint8_t* data, size_t size, int bitCount, Bitmap& target) {
  int x = 0, y = 0;
  size_t i = 0;
  auto nibble = [](uint8_t value, int k) {
    return static_cast<uint8_t>((k & 1) ? value & 0x0F : value >> 4);
  };
  while (i + 2 <= size && y < target.Height()) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {  // a run of one index (RLE4: two alternating indices)
      for (int k = 0; k < count; ++k, ++x)
        PutIndex(target, bitCount, x, y, bitCount == 8 ? value : nibble(value, k));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // delta: move right and up
      if (i + 2 > size) return false;
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {  // `value` indices stored as they are, padded to a 16-bit boundary
      const size_t bytes = bitCount == 8 ? value : (value + 1u) / 2u;
      if (bytes > size - i) return false;
      for (int k = 0; k < value; ++k, ++x)
        PutIndex(target, bitCount, x, y, bitCount == 8 ? data[i + k] : nibble(data[i + k / 2], k));
      i += (bytes + 1) & ~size_t{1};
    }
  }
  return true;
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Bitmap& target) {
  if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  Header h;
  if (!ReadInfoHeader(bytes, h) || !HeaderConsistent(h)) return false;
  if (h.width > std::numeric_limits<int32_t>::max()) return false;
  const int width = static_cast<int>(h.width);
  const bool topDown = h.height < 0;
  const int height = static_cast<int>(topDown ? -h.height : h.height);

  Channel channels[4];
  if (h.compression != kBiRgb) {
    for (int i = 0; i < 4; ++i)
      if (!channels[i].Init(h.masks[i], h.bitCount)) return false;
  }

  size_t paletteCount = 0;
  if (h.bitCount <= 8) {
    size_t maxColors = size_t{1} << h.bitCount;
    if (h.colorsUsed > maxColors) return false;
    paletteCount = h.colorsUsed == 0 ? maxColors : h.colorsUsed;
  }
  std::vector<PaletteEntry> palette;
  if (!ReadPalette(bytes, h, paletteCount, palette)) return false;

  const uint64_t stride = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(h.bitCount) + 31) / 32) * 4;
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
  if (pixelBytes > MaxBitmapBytes()) return false;
  uint64_t paletteEnd = h.paletteOffset + paletteCount * static_cast<uint64_t>(h.paletteEntrySize);
  uint64_t pixelOffset = U32(bytes.data() + 10);
  if (pixelOffset == 0) pixelOffset = paletteEnd;
  if (pixelOffset < h.paletteOffset || pixelOffset > bytes.size()) return false;
  if (IsRunLength(h)) {
    if (!target.Create(width, height, TargetFormat(h))) return false;
    target.SetPalette(palette);
    return DecodeRunLength(bytes.data() + pixelOffset, bytes.size() - static_cast<size_t>(pixelOffset),
                           h.bitCount, target);
  }
  if (pixelBytes > bytes.size() - pixelOffset) return false;

  PixelFormat format = TargetFormat(h);
  bool unpack = format == PixelFormat::Custom;
  if (!target.Create(width, height, unpack ? PixelFormat::Bits32 : format)) return false;
  if (h.bitCount <= 8) target.SetPalette(palette);

  const uint8_t* pixels = bytes.data() + pixelOffset;
  const size_t rowBytes = unpack ? 0 : static_cast<size_t>(stride);
  for (int r = 0; r < height; ++r) {
    const uint8_t* src = pixels + static_cast<size_t>(stride) * static_cast<size_t>(r);
    uint8_t* dst = target.ScanLine(topDown ? r : height - 1 - r);
    if (unpack)
      UnpackMaskedRow(channels, h.bitCount, src, width, dst);
    else
      std::memcpy(dst, src, rowBytes);
  }
  if (h.hasAlphaMask && target.Format() == PixelFormat::Bits32)
    target.SetAlphaMeaningful(AlphaCarriesInformation(target));
  return true;
}

}  // namespace

bool IsRunLengthCodedBmp(const std::vector<uint8_t>& bytes) {
  Header h;
  return bytes.size() >= kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M' && ReadInfoHeader(bytes, h) &&
         IsRunLength(h);
}

bool ReadBmpBytes(const std::vector<uint8_t>& bytes, Bitmap& target) {
  if (DecodeBmp(bytes, target)) return true;
  target.Clear();
  return false;
}

}  // namespace glimm
