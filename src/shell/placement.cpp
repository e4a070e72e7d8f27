#include "shell/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/area_reduce.h"

namespace glimm {

namespace {

// Forces a value through a 32-bit float store, so that the x87 unit of the 32-bit build rounds
// exactly as the 64-bit build's SSE arithmetic does.
float Single(float value) {
  volatile float stored = value;
  return stored;
}

int TruncateToInt(float value) {
  if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

BitmapStretcher g_stretcher = nullptr;

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source pixels (first, count) and their weights (summing to kWeightOne) for each pixel of
// one output line.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<int> weights;
};

void AddTap(Taps& taps, std::vector<double>& raw, int first) {
  double sum = 0;
  for (double w : raw) sum += w;
  taps.first.push_back(first);
  taps.count.push_back(static_cast<int>(raw.size()));
  taps.offset.push_back(static_cast<int>(taps.weights.size()));
  int total = 0;
  size_t largest = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    int w = static_cast<int>(std::lround(raw[i] / sum * kWeightOne));
    taps.weights.push_back(w);
    total += w;
    if (raw[i] > raw[largest]) largest = i;
  }
  taps.weights[taps.weights.size() - raw.size() + largest] += kWeightOne - total;
}

Taps ComputeTaps(int srcLen, int dstLen) {
  Taps taps;
  std::vector<double> raw;
  const double scale = static_cast<double>(srcLen) / dstLen;
  for (int i = 0; i < dstLen; ++i) {
    raw.clear();
    if (dstLen < srcLen) {
      // Reducing: every source pixel counts by how much of it the output pixel covers.
      double start = i * scale, end = (i + 1) * scale;
      int first = static_cast<int>(std::floor(start));
      int last = std::min(srcLen - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int j = first; j <= last; ++j)
        raw.push_back(std::min<double>(end, j + 1) - std::max<double>(start, j));
      AddTap(taps, raw, first);
    } else {
      double centre = (i + 0.5) * scale - 0.5;
      int j0 = static_cast<int>(std::floor(centre));
      double frac = centre - j0;
      if (j0 < 0) {
        j0 = 0;
        frac = 0;
      }
      if (j0 >= srcLen - 1) {
        raw.push_back(1.0);
        AddTap(taps, raw, srcLen - 1);
      } else {
        raw.push_back(1.0 - frac);
        raw.push_back(frac);
        if (frac <= 0) raw.pop_back();
        AddTap(taps, raw, j0);
      }
    }
  }
  return taps;
}

// One source row as B, G, R, A bytes (A is 255 where the format has no alpha).
void ReadRowBgra(const Bitmap& bitmap, int row, uint8_t* dst) {
  const uint8_t* src = bitmap.ScanLine(row);
  const int width = bitmap.Width();
  if (bitmap.Format() == PixelFormat::Bits24) {
    for (int x = 0; x < width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
  } else if (bitmap.Format() == PixelFormat::Bits32) {
    std::copy(src, src + static_cast<size_t>(width) * 4, dst);
  } else {
    for (int x = 0; x < width; ++x, dst += 4) {
      uint32_t argb = ReadPixelArgb(bitmap, src, x);
      dst[0] = static_cast<uint8_t>(argb);
      dst[1] = static_cast<uint8_t>(argb >> 8);
      dst[2] = static_cast<uint8_t>(argb >> 16);
      dst[3] = static_cast<uint8_t>(argb >> 24);
    }
  }
}

uint8_t RoundWeighted(int64_t value) {
  int64_t v = (value + kWeightOne / 2) >> kWeightBits;
  return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

PlacementKind ChoosePlacement(int32_t postion, int W, int H, int w, int h) {
  switch (postion) {
    case 0:
      return PlacementKind::Centre;
    case 2:
      return PlacementKind::Fit;
    case 3:
      return (w > W || h > H) ? PlacementKind::Fit : PlacementKind::Random;
    default:
      return PlacementKind::Random;
  }
}

int32_t FitPercent(int W, int H, int w, int h) {
  float sx = w == 0 ? 1.0f : Single(static_cast<float>(W) / static_cast<float>(w));
  float sy = h == 0 ? 1.0f : Single(static_cast<float>(H) / static_cast<float>(h));
  float s = std::min(sx, sy);
  if (s == 0.0f) s = 1.0f;
  return TruncateToInt(Single(Single(s * 100.0f) + 0.5f));
}

Size ScaledSize(int w, int h, int32_t percent) {
  float f = Single(static_cast<float>(percent) / 100.0f);
  return Size{TruncateToInt(Single(static_cast<float>(w) * f)),
              TruncateToInt(Single(static_cast<float>(h) * f))};
}

Point CentrePosition(int W, int H, int w, int h) { return Point{(W - w) / 2, (H - h) / 2}; }

Point RandomPosition(int W, int H, int w, int h, Random& random) {
  Point p;
  p.x = W - w > 0 ? random.Below(W - w) : 0;
  p.y = H - h > 0 ? random.Below(H - h) : 0;
  return p;
}

void SetBitmapStretcher(BitmapStretcher stretcher) { g_stretcher = stretcher; }

void StretchBitmapPortable(const Bitmap& source, Bitmap& target) {
  const int sw = source.Width(), sh = source.Height();
  const int dw = target.Width(), dh = target.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const Taps across = ComputeTaps(sw, dw);
  const Taps down = ComputeTaps(sh, dh);
  const bool target32 = target.Format() == PixelFormat::Bits32;

  std::vector<uint8_t> sourceRow(static_cast<size_t>(sw) * 4);
  std::vector<int32_t> sum(static_cast<size_t>(sw) * 4);
  std::vector<uint8_t> column(static_cast<size_t>(sw) * 4);
  for (int y = 0; y < dh; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    for (int k = 0; k < down.count[y]; ++k) {
      const int weight = down.weights[down.offset[y] + k];
      ReadRowBgra(source, down.first[y] + k, sourceRow.data());
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += weight * sourceRow[i];
    }
    for (size_t i = 0; i < sum.size(); ++i) column[i] = RoundWeighted(sum[i]);

    uint8_t* out = target.ScanLine(y);
    for (int x = 0; x < dw; ++x) {
      int64_t b = 0, g = 0, r = 0, a = 0;
      const uint8_t* px = &column[static_cast<size_t>(across.first[x]) * 4];
      const int* weights = &across.weights[across.offset[x]];
      for (int k = 0; k < across.count[x]; ++k, px += 4) {
        b += weights[k] * px[0];
        g += weights[k] * px[1];
        r += weights[k] * px[2];
        a += weights[k] * px[3];
      }
      *out++ = RoundWeighted(b);
      *out++ = RoundWeighted(g);
      *out++ = RoundWeighted(r);
      if (target32) *out++ = RoundWeighted(a);
    }
  }
}

std::optional<Size> ShrunkFitSize(int32_t postion, int W, int H, int w, int h) {
  if (ChoosePlacement(postion, W, H, w, h) != PlacementKind::Fit) return std::nullopt;
  const Size fitted = ScaledSize(w, h, FitPercent(W, H, w, h));
  if (fitted.width <= 0 || fitted.height <= 0 || fitted.width >= w || fitted.height >= h) return std::nullopt;
  return fitted;
}

bool ScaledCopy(const Bitmap& picture, Size newSize, Bitmap& scaled) {
  if (newSize.width < 0 || newSize.height < 0) return false;
  // Always 32 bits: the screen's own layout (see WidenToScreenLayout).
  const PixelFormat format = PixelFormat::Bits32;
  Bitmap made;
  if (!made.Create(newSize.width, newSize.height, format)) return false;
  if (!made.Empty() && !picture.Empty()) {
    if (!(g_stretcher && g_stretcher(picture, made))) StretchBitmapPortable(picture, made);
  }
  made.SetAlphaMeaningful(picture.Format() == PixelFormat::Bits32 && picture.AlphaMeaningful());
  made.SetTransparent(picture.Transparent(), picture.TransparentColor());
  scaled = std::move(made);
  return true;
}

bool ScaleBitmap(Bitmap& picture, Size newSize) { return ScaledCopy(picture, newSize, picture); }

bool FitBitmap(Bitmap& picture, Size fullSize, Size newSize) {
  const bool decodedSmaller = picture.Width() != fullSize.width || picture.Height() != fullSize.height;
  const bool reduces = newSize.width > 0 && newSize.height > 0 && newSize.width <= picture.Width() &&
                       newSize.height <= picture.Height();
  const PixelFormat format = picture.Format();
  if (!decodedSmaller || !reduces || !(format == PixelFormat::Bits24 || format == PixelFormat::Bits32))
    return ScaleBitmap(picture, newSize);
  // Made at the fitted size as it was decoded: nothing is left to do.
  if (format == PixelFormat::Bits32 && picture.Width() == newSize.width && picture.Height() == newSize.height)
    return true;
  Bitmap scaled;
  if (!scaled.Create(newSize.width, newSize.height, PixelFormat::Bits32)) return false;
  if (!ReduceByAreaAverage(picture, scaled)) return false;
  scaled.SetAlphaMeaningful(format == PixelFormat::Bits32 && picture.AlphaMeaningful());
  scaled.SetTransparent(picture.Transparent(), picture.TransparentColor());
  picture = std::move(scaled);
  return true;
}

bool WidenToScreenLayout(Bitmap& picture) {
  if (picture.Format() != PixelFormat::Bits24 || picture.Empty()) return false;
  Bitmap wide;
  if (!wide.Create(picture.Width(), picture.Height(), PixelFormat::Bits32)) return false;
  for (int y = 0; y < picture.Height(); ++y) ReadRowBgra(picture, y, wide.ScanLine(y));
  wide.SetTransparent(picture.Transparent(), picture.TransparentColor());
  picture = std::move(wide);
  return true;
}

}  // namespace glimm
