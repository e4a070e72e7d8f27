#pragma once

// Facts read straight from a picture file's bytes, before any decoder runs: the PNG header's bit
// depth and colour type, a GIF's colour tables, and the size each format's header claims (so a
// header that claims more pixels than the process can hold is refused before decoding).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace glimm {

using ByteView = std::span<const uint8_t>;

enum class PngTransparency { None, Bit, Partial };

struct PngFacts {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  PngTransparency transparency = PngTransparency::None;
  // The colour left out when drawing (0x00BBGGRR), meaningful for PngTransparency::Bit.
  uint32_t transparentColor = 0;
};

// The IHDR facts and the transparency of tRNS (with PLTE for palette pictures). Nothing when the
// bytes do not start with a PNG signature and a complete IHDR chunk.
std::optional<PngFacts> ReadPngFacts(ByteView bytes);

// Bit depth times samples per pixel: 0 grey and 3 palette x1, 2 RGB x3, 4 grey+alpha x2,
// 6 RGBA x4; 0 for any other colour type.
int PngBitCount(int colorType, int bitDepth);

struct GifFrameBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct GifFacts {
  int width = 0;  // logical screen
  int height = 0;
  int deepestTableBits = 0;  // over the global table and every frame's local table
  std::optional<GifFrameBox> firstFrame;
};

// Walks the GIF's blocks; a truncated tail ends the walk with what was found before it. Nothing
// when the bytes do not start with a GIF header and a logical screen descriptor.
std::optional<GifFacts> ReadGifFacts(ByteView bytes);

struct ClaimedSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size that a PNG, GIF, BMP or JPEG header claims, recognised by its signature; nothing for
// other content.
std::optional<ClaimedSize> ReadClaimedSize(ByteView bytes);

// Whether a picture of that size fits in one bitmap of 32 bits per pixel (what decoders may
// expand to) within MaxBitmapBytes().
bool ClaimedSizeFits(const ClaimedSize& size);

}  // namespace glimm
