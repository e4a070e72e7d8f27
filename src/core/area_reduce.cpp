#include "core/area_reduce.h"

#include <algorithm>
#include <cstdint>

#include "core/thread_stop.h"
#include "core/tick_gate.h"

namespace glimm {

namespace {

// Target rows made between two looks at the show's ticks and the thread's stop request: a band of
// a 4K picture takes about a millisecond.
constexpr int kRowsPerBand = 32;

// The column sums are kept with this many bits below the unit (a source byte of 255 becomes
// 255 << 7 = 32640, which still fits a signed 16-bit number), so that the second pass rounds only
// once.
constexpr int kColumnBits = 7;
constexpr int kColumnShift = AreaTaps::kWeightBits - kColumnBits;
constexpr int kRowShift = AreaTaps::kWeightBits + kColumnBits;

// One target row's column sums: each source sample of the rows that the target row covers,
// weighted by how much of each row it covers.
void SumColumns(const Bitmap& source, const AreaTaps& down, int y, int samples, std::vector<int32_t>& sums,
                int16_t* column) {
  const int16_t* w = &down.weights[static_cast<size_t>(down.offset[y])];
  const int first = down.first[y];
  const int count = down.count[y];
  constexpr int32_t half = 1 << (kColumnShift - 1);
  const uint8_t* r0 = source.ScanLine(first);
  if (count == 1) {
    for (int i = 0; i < samples; ++i) column[i] = static_cast<int16_t>(r0[i] << kColumnBits);
    return;
  }
  const uint8_t* r1 = source.ScanLine(first + 1);
  const int32_t w0 = w[0], w1 = w[1];
  if (count == 2) {
    for (int i = 0; i < samples; ++i)
      column[i] = static_cast<int16_t>((w0 * r0[i] + w1 * r1[i] + half) >> kColumnShift);
    return;
  }
  const uint8_t* r2 = source.ScanLine(first + 2);
  const int32_t w2 = w[2];
  if (count == 3) {
    for (int i = 0; i < samples; ++i)
      column[i] = static_cast<int16_t>((w0 * r0[i] + w1 * r1[i] + w2 * r2[i] + half) >> kColumnShift);
    return;
  }
  int32_t* sum = sums.data();
  for (int i = 0; i < samples; ++i) sum[i] = w0 * r0[i] + w1 * r1[i] + w2 * r2[i];
  for (int k = 3; k < count; ++k) {
    const uint8_t* row = source.ScanLine(first + k);
    const int32_t wk = w[k];
    for (int i = 0; i < samples; ++i) sum[i] += wk * row[i];
  }
  for (int i = 0; i < samples; ++i) column[i] = static_cast<int16_t>((sum[i] + half) >> kColumnShift);
}

uint8_t RowResult(int32_t sum) { return static_cast<uint8_t>((sum + (1 << (kRowShift - 1))) >> kRowShift); }

// The target row from the column sums of `channels` samples a pixel (3 or 4), as blue, green,
// red and alpha bytes.
template <int channels>
void SumRow(const int16_t* column, const AreaTaps& across, uint8_t* target, int width) {
  for (int x = 0; x < width; ++x, target += 4) {
    const int16_t* px = column + static_cast<size_t>(across.first[x]) * channels;
    const int16_t* w = &across.weights[static_cast<size_t>(across.offset[x])];
    const int count = across.count[x];
    int32_t b = 0, g = 0, r = 0, a = 0;
    for (int k = 0; k < count; ++k, px += channels) {
      b += w[k] * px[0];
      g += w[k] * px[1];
      r += w[k] * px[2];
      if constexpr (channels == 4) a += w[k] * px[3];
    }
    target[0] = RowResult(b);
    target[1] = RowResult(g);
    target[2] = RowResult(r);
    target[3] = channels == 4 ? RowResult(a) : 255;
  }
}

}  // namespace

AreaTaps ComputeAreaTaps(int sourceLength, int targetLength) {
  AreaTaps taps;
  if (sourceLength <= 0 || targetLength <= 0 || targetLength > sourceLength) return taps;
  taps.first.resize(static_cast<size_t>(targetLength));
  taps.count.resize(static_cast<size_t>(targetLength));
  taps.offset.resize(static_cast<size_t>(targetLength));
  // Measured in units of 1 / (sourceLength * targetLength) of the line: source pixel j spans
  // [j * T, (j + 1) * T) and target pixel i spans [i * S, (i + 1) * S). A weight is the rounded
  // share of the target pixel covered up to the end of the source pixel, less that up to its start,
  // so that the weights of each target pixel add up to exactly kWeightOne.
  const int64_t S = sourceLength, T = targetLength;
  for (int64_t i = 0; i < T; ++i) {
    const int64_t start = i * S, end = start + S;
    const int first = static_cast<int>(start / T);
    const int last = static_cast<int>((end + T - 1) / T) - 1;
    taps.first[static_cast<size_t>(i)] = first;
    taps.count[static_cast<size_t>(i)] = last - first + 1;
    taps.offset[static_cast<size_t>(i)] = static_cast<int>(taps.weights.size());
    const auto covered = [&](int64_t point) {  // share of the target pixel before `point`, rounded
      return (2 * (point - start) * AreaTaps::kWeightOne + S) / (2 * S);
    };
    for (int64_t j = first; j <= last; ++j) {
      const int64_t from = std::max(start, j * T), to = std::min(end, (j + 1) * T);
      taps.weights.push_back(static_cast<int16_t>(covered(to) - covered(from)));
    }
  }
  return taps;
}

bool ReduceByAreaAverage(const Bitmap& source, Bitmap& target) {
  const int sw = source.Width(), sh = source.Height(), dw = target.Width(), dh = target.Height();
  if (source.Empty() || target.Empty() || dw > sw || dh > sh) return false;
  if (target.Format() != PixelFormat::Bits32) return false;
  int channels = 0;
  if (source.Format() == PixelFormat::Bits24) channels = 3;
  if (source.Format() == PixelFormat::Bits32) channels = 4;
  if (channels == 0) return false;
  const AreaTaps across = ComputeAreaTaps(sw, dw);
  const AreaTaps down = ComputeAreaTaps(sh, dh);
  const int samples = sw * channels;
  std::vector<int32_t> sums(static_cast<size_t>(samples));
  std::vector<int16_t> column(static_cast<size_t>(samples));
  for (int y = 0; y < dh; ++y) {
    if (y % kRowsPerBand == 0) {
      GiveWayToTicks();
      if (ThreadStopRequested()) return false;
    }
    SumColumns(source, down, y, samples, sums, column.data());
    if (channels == 3)
      SumRow<3>(column.data(), across, target.ScanLine(y), dw);
    else
      SumRow<4>(column.data(), across, target.ScanLine(y), dw);
  }
  return true;
}

}  // namespace glimm
