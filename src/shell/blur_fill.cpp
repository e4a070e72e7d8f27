#include "shell/blur_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/box_blur.h"
#include "core/tick_gate.h"

namespace glimm {

namespace {

constexpr int kReduction = 16;  // the small copy's side per side of the area
constexpr int kSamples = 4;     // samples per side of each small pixel's part of the picture
constexpr int kDarken = 110;    // of 256

int Scaled(int v, int from, int to) { return static_cast<int>(static_cast<int64_t>(v) * to / from); }

// Samples the middle part of `picture` that covers `cell` (small copy's coordinates) when enlarged.
void SampleCover(const Bitmap& picture, const Rect& cell, Bitmap& small) {
  const int pw = picture.Width(), ph = picture.Height();
  const int cw = cell.Width(), ch = cell.Height();
  if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0) return;
  // The part of the picture with the cell's proportions: all of one side, the middle of the other.
  double partW = pw, partH = ph;
  if (static_cast<double>(pw) * ch > static_cast<double>(ph) * cw)
    partW = static_cast<double>(ph) * cw / ch;
  else
    partH = static_cast<double>(pw) * ch / cw;
  const double left = (pw - partW) / 2, top = (ph - partH) / 2;
  for (int y = 0; y < ch; ++y) {
    uint8_t* row = small.ScanLine(cell.top + y) + static_cast<ptrdiff_t>(cell.left) * 4;
    for (int x = 0; x < cw; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px =
              std::clamp(static_cast<int>(left + (x + (sx + 0.5) / kSamples) * partW / cw), 0, pw - 1);
          const int py =
              std::clamp(static_cast<int>(top + (y + (sy + 0.5) / kSamples) * partH / ch), 0, ph - 1);
          const uint32_t argb = picture.PixelArgb(px, py);
          sum[0] += argb & 0xFF;
          sum[1] += (argb >> 8) & 0xFF;
          sum[2] += (argb >> 16) & 0xFF;
        }
      for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<uint8_t>(sum[c] / (kSamples * kSamples));
      row[x * 4 + 3] = 255;
    }
  }
}

// For each target coordinate: the two source coordinates and the second one's weight of 256.
struct Tap {
  int a, b, weight;
};
std::vector<Tap> Taps(int target, int source) {
  std::vector<Tap> taps(static_cast<size_t>(target));
  for (int i = 0; i < target; ++i) {
    const double f = std::max(0.0, (i + 0.5) * source / target - 0.5);
    const int a = std::min(static_cast<int>(f), source - 1);
    taps[static_cast<size_t>(i)] = {a, std::min(a + 1, source - 1), static_cast<int>((f - a) * 256)};
  }
  return taps;
}

}  // namespace

Bitmap MakeBlurredFill(Size area, std::span<const FillPiece> pieces) {
  Bitmap small;
  if (area.width <= 0 || area.height <= 0) return small;
  const int sw = std::max(1, (area.width + kReduction - 1) / kReduction);
  const int sh = std::max(1, (area.height + kReduction - 1) / kReduction);
  if (!small.Create(sw, sh, PixelFormat::Bits32)) return small;
  for (const FillPiece& piece : pieces) {
    if (!piece.picture) continue;
    const Rect cell =
        Intersect(Rect{Scaled(piece.cell.left, area.width, sw), Scaled(piece.cell.top, area.height, sh),
                       Scaled(piece.cell.right, area.width, sw), Scaled(piece.cell.bottom, area.height, sh)},
                  Rect{0, 0, sw, sh});
    SampleCover(*piece.picture, cell, small);
  }
  // A radius of a twentieth of the longer side, three times: the photo's shapes are gone, its
  // colours stay.
  BoxBlur(small, std::max(1, std::max(sw, sh) / 20), 3);
  Darken(small, kDarken);
  return small;
}

void PaintFillOutside(Bitmap& target, const Bitmap& fill, std::span<const Rect> keep) {
  if (target.Format() != PixelFormat::Bits32 || fill.Format() != PixelFormat::Bits32 || target.Empty() ||
      fill.Empty())
    return;
  const int W = target.Width(), H = target.Height();
  const std::vector<Tap> xs = Taps(W, fill.Width()), ys = Taps(H, fill.Height());
  std::vector<std::pair<int, int>> skip;
  for (int y = 0; y < H; ++y) {
    if (y % 64 == 0) GiveWayToTicks();
    skip.clear();
    for (const Rect& r : keep)
      if (y >= r.top && y < r.bottom && r.right > 0 && r.left < W)
        skip.emplace_back(std::max(0, r.left), std::min(W, r.right));
    std::sort(skip.begin(), skip.end());
    const Tap ty = ys[static_cast<size_t>(y)];
    const uint8_t* r0 = fill.ScanLine(ty.a);
    const uint8_t* r1 = fill.ScanLine(ty.b);
    uint8_t* out = target.ScanLine(y);
    size_t next = 0;
    for (int x = 0; x < W; ++x) {
      while (next < skip.size() && skip[next].second <= x) ++next;
      if (next < skip.size() && x >= skip[next].first) {
        x = skip[next].second - 1;
        continue;
      }
      const Tap tx = xs[static_cast<size_t>(x)];
      for (int c = 0; c < 3; ++c) {
        const int top = r0[tx.a * 4 + c] * (256 - tx.weight) + r0[tx.b * 4 + c] * tx.weight;
        const int bottom = r1[tx.a * 4 + c] * (256 - tx.weight) + r1[tx.b * 4 + c] * tx.weight;
        out[x * 4 + c] =
            static_cast<uint8_t>((top * (256 - ty.weight) + bottom * ty.weight + (1 << 15)) >> 16);
      }
      out[x * 4 + 3] = 255;
    }
  }
}

}  // namespace glimm
