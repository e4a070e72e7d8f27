#include "core/box_blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glimm {

namespace {

// One box pass over `n` pixels that lie `step` bytes apart from `line`, through `scratch`.
void BlurLine(uint8_t* line, int n, ptrdiff_t step, int radius, std::vector<uint8_t>& scratch) {
  scratch.resize(static_cast<size_t>(n) * 3);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) scratch[static_cast<size_t>(i) * 3 + c] = line[i * step + c];
  const int window = 2 * radius + 1;
  const auto at = [&](int i, int c) {
    return static_cast<int>(scratch[static_cast<size_t>(std::clamp(i, 0, n - 1)) * 3 + c]);
  };
  for (int c = 0; c < 3; ++c) {
    int sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += at(k, c);
    for (int i = 0; i < n; ++i) {
      line[i * step + c] = static_cast<uint8_t>((sum + window / 2) / window);
      sum += at(i + radius + 1, c) - at(i - radius, c);
    }
  }
}

}  // namespace

void BoxBlur(Bitmap& picture, int radius, int passes) {
  if (picture.Format() != PixelFormat::Bits32 || picture.Empty() || radius <= 0) return;
  const int w = picture.Width(), h = picture.Height();
  std::vector<uint8_t> scratch;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < h; ++y) BlurLine(picture.ScanLine(y), w, 4, radius, scratch);
  // Rows are stored bottom-up: the column runs from the bottom row's pixel upwards in memory.
  for (int pass = 0; pass < passes; ++pass)
    for (int x = 0; x < w; ++x) BlurLine(picture.Bits() + x * 4, h, picture.Stride(), radius, scratch);
}

void Darken(Bitmap& picture, int level) {
  if (picture.Format() != PixelFormat::Bits32) return;
  for (int y = 0; y < picture.Height(); ++y) {
    uint8_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, p += 4)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * level / 256);
  }
}

}  // namespace glimm
