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
  // A row of the small copy enlarged along x, in 1/256 steps: kept for the target rows between
  // two of its rows (sixteen target rows use the same two).
  struct WideRow {
    int source = -1;
    std::vector<uint16_t> values;
  };
  WideRow wide[2];
  const auto widened = [&](int source) -> const std::vector<uint16_t>& {
    for (WideRow& row : wide)
      if (row.source == source) return row.values;
    // Rows are asked for from the top down: the upper of the two goes (never the one just
    // returned for the same target row, which is the lower).
    WideRow& replaced = wide[0].source < wide[1].source ? wide[0] : wide[1];
    replaced.source = source;
    replaced.values.resize(static_cast<size_t>(W) * 3);
    const uint8_t* in = fill.ScanLine(source);
    for (int x = 0; x < W; ++x) {
      const Tap t = xs[static_cast<size_t>(x)];
      for (int c = 0; c < 3; ++c)
        replaced.values[static_cast<size_t>(x) * 3 + c] =
            static_cast<uint16_t>(in[t.a * 4 + c] * (256 - t.weight) + in[t.b * 4 + c] * t.weight);
    }
    return replaced.values;
  };
  std::vector<std::pair<int, int>> spans;
  for (int y = 0; y < H; ++y) {
    if (y % 64 == 0) GiveWayToTicks();
    // The parts of the row outside every kept rectangle.
    std::vector<std::pair<int, int>> skip;
    for (const Rect& r : keep)
      if (y >= r.top && y < r.bottom && r.right > 0 && r.left < W)
        skip.emplace_back(std::max(0, r.left), std::min(W, r.right));
    std::sort(skip.begin(), skip.end());
    spans.clear();
    int from = 0;
    for (const auto& [left, right] : skip) {
      if (left > from) spans.emplace_back(from, left);
      from = std::max(from, right);
    }
    if (from < W) spans.emplace_back(from, W);
    if (spans.empty()) continue;
    const Tap ty = ys[static_cast<size_t>(y)];
    const std::vector<uint16_t>& top = widened(ty.a);
    const std::vector<uint16_t>& bottom = widened(ty.b);
    const uint32_t wb = static_cast<uint32_t>(ty.weight), wt = 256 - wb;
    uint8_t* out = target.ScanLine(y);
    for (const auto& [left, right] : spans)
      for (int x = left; x < right; ++x) {
        const size_t i = static_cast<size_t>(x) * 3;
        for (int c = 0; c < 3; ++c)
          out[x * 4 + c] = static_cast<uint8_t>((top[i + c] * wt + bottom[i + c] * wb + (1u << 15)) >> 16);
        out[x * 4 + 3] = 255;
      }
  }
}

}  // namespace glimm
