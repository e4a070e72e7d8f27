#include "imgcont/upright.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/tick_gate.h"

namespace glimm {

namespace {

// Where the upright picture's pixel (x, y) comes from in the stored picture of w x h pixels:
// column originX + x * xPerX + y * xPerY, row originY + x * yPerX + y * yPerY.
struct Walk {
  int originX, originY;
  int xPerX, xPerY;
  int yPerX, yPerY;
};

Walk WalkFor(int orientation, int w, int h) {
  switch (orientation) {
    case 2:  // mirrored left to right
      return {w - 1, 0, -1, 0, 0, 1};
    case 3:  // turned by half a turn
      return {w - 1, h - 1, -1, 0, 0, -1};
    case 4:  // mirrored top to bottom
      return {0, h - 1, 1, 0, 0, -1};
    case 5:  // mirrored along the main diagonal
      return {0, 0, 0, 1, 1, 0};
    case 6:  // stored a quarter turn anticlockwise: turn it clockwise
      return {0, h - 1, 0, 1, -1, 0};
    case 7:  // mirrored along the other diagonal
      return {w - 1, h - 1, 0, -1, -1, 0};
    case 8:  // stored a quarter turn clockwise: turn it anticlockwise
      return {w - 1, 0, 0, -1, 1, 0};
    default:
      return {0, 0, 1, 0, 0, 1};
  }
}

bool Known(int orientation) { return orientation >= 1 && orientation <= 8; }

// Byte offset of stored pixel (x, y) from the start of the pixel memory (rows are bottom-up).
ptrdiff_t OffsetOf(const Bitmap& bmp, int x, int y, int bytesPerPixel) {
  return static_cast<ptrdiff_t>(bmp.Height() - 1 - y) * bmp.Stride() +
         static_cast<ptrdiff_t>(x) * bytesPerPixel;
}

// Whole-byte pixels. A walk across a stored column jumps a row's length per pixel, so those are
// turned in square tiles whose source and target rows stay in the cache together; walks along
// stored rows go row by row.
// count pixels of N bytes, stepping `step` bytes through the source. Three-byte pixels move as
// four-byte words, each word's last byte overwritten by the next pixel, which halves the memory
// operations; the last pixel of a row, and a source pixel at the very end of the memory, move
// as three bytes so nothing outside the pixels is read or written.
template <int N>
void CopyPixels(const uint8_t* from, ptrdiff_t in, ptrdiff_t step, uint8_t* out, int count, ptrdiff_t last) {
  if constexpr (N == 3) {
    for (; count > 1; --count, in += step, out += 3) {
      if (in >= last) break;
      uint32_t word;
      std::memcpy(&word, from + in, 4);
      std::memcpy(out, &word, 4);
    }
  }
  for (int i = 0; i < count; ++i, in += step, out += N) std::memcpy(out, from + in, N);
}

template <int N>
void TurnBytes(const Bitmap& source, const Walk& walk, Bitmap& target) {
  const uint8_t* const from = source.Bits();
  const ptrdiff_t last = static_cast<ptrdiff_t>(source.ByteSize()) - N;  // no word read from here on
  const ptrdiff_t stride = source.Stride();
  const ptrdiff_t stepX = ptrdiff_t{walk.xPerX} * N - ptrdiff_t{walk.yPerX} * stride;
  const ptrdiff_t stepY = ptrdiff_t{walk.xPerY} * N - ptrdiff_t{walk.yPerY} * stride;
  const ptrdiff_t origin = OffsetOf(source, walk.originX, walk.originY, N);
  const int width = target.Width(), height = target.Height();
  const bool acrossColumns = walk.yPerX != 0;
  const int tileW = acrossColumns ? 32 : width, tileH = acrossColumns ? 32 : 1;
  for (int ty = 0; ty < height; ty += tileH) {
    // The show's worker turns photographs of tens of megabytes: it gives way to the ticks every
    // 32 rows (a millisecond or two of a 4K picture).
    if (ty % 32 == 0) GiveWayToTicks();
    const int yEnd = std::min(height, ty + tileH);
    for (int tx = 0; tx < width; tx += tileW) {
      const int count = std::min(width, tx + tileW) - tx;
      for (int y = ty; y < yEnd; ++y) {
        uint8_t* out = target.ScanLine(y) + static_cast<ptrdiff_t>(tx) * N;
        ptrdiff_t in = origin + y * stepY + tx * stepX;
        if (stepX == N) {
          std::memcpy(out, from + in, static_cast<size_t>(count) * N);
          continue;
        }
        CopyPixels<N>(from, in, stepX, out, count, last);
      }
    }
  }
}

unsigned ReadIndex(const uint8_t* row, int x, int bits) {
  if (bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1u;
  return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
}

void WriteIndex(uint8_t* row, int x, int bits, unsigned value) {
  if (bits == 1) {
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
    row[x >> 3] = static_cast<uint8_t>(value ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
    return;
  }
  uint8_t& byte = row[x >> 1];
  byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0u) | value)
                 : static_cast<uint8_t>((byte & 0x0Fu) | (value << 4));
}

// 1- and 4-bit pictures (small ones in practice: icons, scans) pixel by pixel.
void TurnIndices(const Bitmap& source, const Walk& walk, Bitmap& target) {
  const int bits = source.StorageBits();
  for (int y = 0; y < target.Height(); ++y) {
    uint8_t* out = target.ScanLine(y);
    for (int x = 0; x < target.Width(); ++x) {
      const int sx = walk.originX + x * walk.xPerX + y * walk.xPerY;
      const int sy = walk.originY + x * walk.yPerX + y * walk.yPerY;
      WriteIndex(out, x, bits, ReadIndex(source.ScanLine(sy), sx, bits));
    }
  }
}

bool Prepare(const Bitmap& source, int width, int height, Bitmap& target) {
  if (target.Width() == width && target.Height() == height && target.Format() == source.Format() &&
      target.Bits() != nullptr)
    return true;
  return target.Create(width, height, source.Format());
}

}  // namespace

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

bool TurnUprightInto(const Bitmap& source, int orientation, Bitmap& target) {
  if (&source == &target) return false;
  if (!Known(orientation)) orientation = 1;
  const bool swap = OrientationSwapsSides(orientation);
  const int width = swap ? source.Height() : source.Width();
  const int height = swap ? source.Width() : source.Height();
  if (source.Bits() == nullptr || FormatStorageBits(source.Format()) == 0) {
    target.Clear();
    return source.Empty();
  }
  if (!Prepare(source, width, height, target)) return false;
  const Walk walk = WalkFor(orientation, source.Width(), source.Height());
  switch (source.StorageBits()) {
    case 8:
      TurnBytes<1>(source, walk, target);
      break;
    case 16:
      TurnBytes<2>(source, walk, target);
      break;
    case 24:
      TurnBytes<3>(source, walk, target);
      break;
    case 32:
      TurnBytes<4>(source, walk, target);
      break;
    default:
      TurnIndices(source, walk, target);
      break;
  }
  if (source.HasPalette()) target.SetPalette(source.Palette());
  target.SetAlphaMeaningful(source.AlphaMeaningful());
  target.SetTransparent(source.Transparent(), source.TransparentColor());
  return true;
}

bool TurnUpright(Bitmap& picture, int orientation) {
  if (!Known(orientation) || orientation == 1 || picture.Empty()) return true;
  Bitmap upright;
  if (!TurnUprightInto(picture, orientation, upright)) return false;
  picture = std::move(upright);
  return true;
}

}  // namespace glimm
