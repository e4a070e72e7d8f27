/*
 * Reads size, depth and transparency facts from the leading bytes of PNG, GIF, BMP and JPEG files
 * without decoding pixels. ReadClaimedSize tries the formats in turn, each parser answering
 * nullopt when the signature is not its own, and ClaimedSizeFits then compares the size with the
 * bitmap limit. The parsers keep no state and check offsets against the view before reading, since
 * lengths in the file may claim more than it holds.
 */
#include "imgcont/picture_header.h"

#include <algorithm>
#include <cstring>

#include "core/bitmap.h"

namespace glimm {

namespace {

// Widened before shifting, so a top byte of 0x80 or more does not land in the sign bit of an int.
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t{Le16(p)} | (uint32_t{Le16(p + 2)} << 16); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool IsPng(ByteView b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool IsGif(ByteView b) {
  return b.size() >= 6 &&
         (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0);
}

// Points into the caller's bytes and is valid only as long as they are.
struct PngChunk {
  uint32_t length;
  const uint8_t* type;
  const uint8_t* data;
};

// Chunks in file order; stops at IDAT (tRNS and PLTE come before it) or at a truncated chunk.
template <typename Visit>
void ForEachPngChunkBeforeData(ByteView b, Visit visit) {
  size_t pos = 8;
  while (pos + 8 <= b.size()) {
    uint32_t length = Be32(b.data() + pos);
    const uint8_t* type = b.data() + pos + 4;
    // The loop condition guarantees that the subtraction cannot wrap; adding length to pos instead
    // could overflow where size_t has 32 bits.
    if (std::memcmp(type, "IDAT", 4) == 0 || length > b.size() - pos - 8) return;
    visit(PngChunk{length, type, b.data() + pos + 8});
    // Twelve bytes surround the data: length, type and CRC, four each. An IHDR of 13 bytes at 8
    // leads to the next chunk at 33.
    pos += size_t{12} + length;
  }
}

// For a palette picture tRNS holds one alpha per entry. Any value between 0 and 255 makes it
// Partial; otherwise the first fully clear entry makes it Bit. Alphas 255, 0, 255 give entry 1,
// whose colour is at PLTE offset 3. Colours are packed with red in the low byte.
void ApplyPngTransparency(PngFacts& f, const PngChunk& trns, const PngChunk* plte) {
  if (f.colorType == 4 || f.colorType == 6) return;  // an alpha channel already makes it partial
  if (f.colorType == 3) {
    bool graded = false;
    int firstClear = -1;
    for (uint32_t i = 0; i < trns.length; ++i) {
      if (trns.data[i] != 0 && trns.data[i] != 255) graded = true;
      if (trns.data[i] == 0 && firstClear < 0) firstClear = static_cast<int>(i);
    }
    if (graded) {
      f.transparency = PngTransparency::Partial;
    } else if (firstClear >= 0) {
      f.transparency = PngTransparency::Bit;
      // tRNS may name an entry that PLTE lacks; the picture then stays Bit without a colour taken
      // from the table.
      if (plte && static_cast<uint32_t>(firstClear) * 3 + 3 <= plte->length) {
        const uint8_t* rgb = plte->data + firstClear * 3;
        f.transparentColor = uint32_t{rgb[0]} | (uint32_t{rgb[1]} << 8) | (uint32_t{rgb[2]} << 16);
      }
    }
    return;
  }
  // Grey and RGB name one transparent sample value; keep its high 8 bits.
  auto to8 = [&](const uint8_t* p) -> uint32_t {
    uint32_t v = Be16(p);
    // Smaller depths are stretched to 0 to 255: a 4-bit 5 becomes 5 * 255 / 15 = 85. The mask
    // keeps a sample too large for its depth within one byte.
    if (f.bitDepth == 16) return v >> 8;
    // Depths other than 1 to 16 are invalid (the decoder refuses the file) and must not shift.
    return f.bitDepth > 0 && f.bitDepth < 16 ? (v * 255) / ((1u << f.bitDepth) - 1) & 0xFF : 0;
  };
  if (f.colorType == 0 && trns.length >= 2) {
    uint32_t g = to8(trns.data);
    f.transparency = PngTransparency::Bit;
    f.transparentColor = g | (g << 8) | (g << 16);
  } else if (f.colorType == 2 && trns.length >= 6) {
    f.transparency = PngTransparency::Bit;
    f.transparentColor = to8(trns.data) | (to8(trns.data + 2) << 8) | (to8(trns.data + 4) << 16);
  }
}

std::optional<ClaimedSize> BmpClaimedSize(ByteView b) {
  // 26 bytes cover the 14-byte file header and the size fields of either info header: 16-bit ones
  // in the 12-byte form, 32-bit ones otherwise.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  uint32_t headerSize = Le32(b.data() + 14);
  if (headerSize == 12) return ClaimedSize{Le16(b.data() + 18), Le16(b.data() + 20)};
  int32_t w = static_cast<int32_t>(Le32(b.data() + 18));
  int32_t h = static_cast<int32_t>(Le32(b.data() + 22));
  // Top-down rows have a negative height; take magnitudes without overflowing INT_MIN.
  auto magnitude = [](int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); };
  return ClaimedSize{magnitude(w), magnitude(h)};
}

// C4, C8 and CC lie within the range but are not frame headers, so they carry no picture size.
bool IsJpegSof(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ClaimedSize> JpegClaimedSize(ByteView b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return std::nullopt;
    uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    // These markers stand alone; reading a length after them would take the next marker for one.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      pos += 2;
      continue;
    }
    uint16_t length = Be16(b.data() + pos + 2);
    if (IsJpegSof(marker)) {
      // The frame header has marker, length and precision before the height at 5 and the width at
      // 7, nine bytes in all.
      if (pos + 9 > b.size()) return std::nullopt;
      return ClaimedSize{Be16(b.data() + pos + 7), Be16(b.data() + pos + 5)};
    }
    // At the scan data or the end of the image no frame header has come. A length counts its own
    // two bytes, so less than 2 is malformed.
    if (marker == 0xDA || marker == 0xD9 || length < 2) return std::nullopt;
    pos += size_t{2} + length;
  }
  return std::nullopt;
}

// The low three bits store the depth less one: 0x87 means 8 bits, and TableBytes gives 3 << 8 =
// 768 bytes.
int TableBits(uint8_t packed) { return (packed & 0x80) ? (packed & 0x07) + 1 : 0; }
size_t TableBytes(uint8_t packed) { return (packed & 0x80) ? size_t{3} << ((packed & 0x07) + 1) : 0; }

// Skips data sub-blocks from pos; false when the bytes end first.
bool SkipGifSubBlocks(ByteView b, size_t& pos) {
  while (pos < b.size()) {
    uint8_t size = b[pos++];
    if (size == 0) return true;
    pos += size;
  }
  return false;
}

}  // namespace

int PngBitCount(int colorType, int bitDepth) {
  switch (colorType) {
    case 0:
    case 3:
      return bitDepth;
    case 2:
      return 3 * bitDepth;
    case 4:
      return 2 * bitDepth;
    case 6:
      return 4 * bitDepth;
    default:
      return 0;
  }
}

std::optional<PngFacts> ReadPngFacts(ByteView b) {
  // 29 bytes reach the end of the IHDR data, which makes the fixed offsets below readable.
  if (!IsPng(b) || b.size() < 8 + 8 + 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0 ||
      Be32(b.data() + 8) < 13)
    return std::nullopt;
  PngFacts f;
  f.width = Be32(b.data() + 16);
  f.height = Be32(b.data() + 20);
  f.bitDepth = b[24];
  f.colorType = b[25];
  if (f.colorType == 4 || f.colorType == 6) f.transparency = PngTransparency::Partial;
  // Collected first and applied after the walk, because a clear palette entry needs PLTE for its
  // colour. Of duplicates the last one counts.
  std::optional<PngChunk> plte, trns;
  ForEachPngChunkBeforeData(b, [&](const PngChunk& c) {
    if (std::memcmp(c.type, "PLTE", 4) == 0) plte = c;
    if (std::memcmp(c.type, "tRNS", 4) == 0) trns = c;
  });
  if (trns) ApplyPngTransparency(f, *trns, plte ? &*plte : nullptr);
  return f;
}

// Once the header is read, a truncated or damaged file still yields the facts gathered so far.
// Blocks are walked to the end because a later frame may have a deeper colour table.
std::optional<GifFacts> ReadGifFacts(ByteView b) {
  if (!IsGif(b) || b.size() < 13) return std::nullopt;
  GifFacts f;
  f.width = Le16(b.data() + 6);
  f.height = Le16(b.data() + 8);
  f.deepestTableBits = TableBits(b[10]);
  size_t pos = 13 + TableBytes(b[10]);
  while (pos < b.size()) {
    uint8_t block = b[pos++];
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {       // extension: label, then sub-blocks
      ++pos;
      if (!SkipGifSubBlocks(b, pos)) break;
    } else if (block == 0x2C) {  // image descriptor
      if (pos + 9 > b.size()) break;
      const uint8_t* d = b.data() + pos;
      if (!f.firstFrame) f.firstFrame = GifFrameBox{Le16(d), Le16(d + 2), Le16(d + 4), Le16(d + 6)};
      f.deepestTableBits = std::max(f.deepestTableBits, TableBits(d[8]));
      pos += 9 + TableBytes(d[8]) + 1;  // local table, LZW minimum code size
      if (!SkipGifSubBlocks(b, pos)) break;
    } else {
      break;  // not a GIF block: the rest is garbage
    }
  }
  return f;
}

std::optional<ClaimedSize> ReadClaimedSize(ByteView b) {
  if (auto png = ReadPngFacts(b)) return ClaimedSize{png->width, png->height};
  if (auto gif = ReadGifFacts(b)) {
    // A decoder may allocate for the first frame as well as for the logical screen.
    int w = gif->width, h = gif->height;
    if (gif->firstFrame) {
      // Offsets count too: a frame at left 100 and 50 wide needs 150 columns, even on a screen 120
      // wide.
      w = std::max(w, gif->firstFrame->left + gif->firstFrame->width);
      h = std::max(h, gif->firstFrame->top + gif->firstFrame->height);
    }
    return ClaimedSize{static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
  }
  if (auto bmp = BmpClaimedSize(b)) return bmp;
  return JpegClaimedSize(b);
}

// Reckons four bytes a pixel. The 64-bit product holds any two 32-bit sides, and dividing the
// limit avoids a multiplication that could overflow.
bool ClaimedSizeFits(const ClaimedSize& size) {
  uint64_t pixels = uint64_t{size.width} * uint64_t{size.height};
  return pixels <= MaxBitmapBytes() / 4;
}

}  // namespace glimm
