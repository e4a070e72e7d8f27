#include "core/area_reduce.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// SSE2, which every processor that runs the Windows builds has (the 32-bit build enables it for
// this file), sums eight samples or one pixel at a time; elsewhere the same sums are plain code.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define GLIMM_AREA_SSE2 1
#else
#define GLIMM_AREA_SSE2 0
#endif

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

constexpr int32_t kColumnHalf = 1 << (kColumnShift - 1);
constexpr int32_t kRowHalf = 1 << (kRowShift - 1);

#if GLIMM_AREA_SSE2
// Two weights side by side, as _mm_madd_epi16 pairs them with two samples.
__m128i WeightPair(int16_t first, int16_t second) {
  return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(first)) |
                        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16));
}
#endif

// One target row's column sums: each source sample of the rows that the target row covers
// (`rows`, down.count[y] of them), weighted by how much of each row it covers.
void SumColumns(const uint8_t* const* rows, const AreaTaps& down, int y, int samples, int16_t* column) {
  const int16_t* w = &down.weights[static_cast<size_t>(down.offset[y])];
  const int count = down.count[y];
  int i = 0;
#if GLIMM_AREA_SSE2
  // Eight samples at a time, the rows taken in pairs: each sample of one row beside the same
  // sample of the next, multiplied by their two weights and added in one instruction.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(kColumnHalf);
  for (; i + 8 <= samples; i += 8) {
    __m128i low = zero, high = zero;
    for (int k = 0; k < count; k += 2) {
      const __m128i a =
          _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[k] + i)), zero);
      const bool pair = k + 1 < count;
      const __m128i b =
          pair ? _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[k + 1] + i)), zero)
               : zero;
      const __m128i weights = WeightPair(w[k], pair ? w[k + 1] : 0);
      low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights));
      high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights));
    }
    low = _mm_srai_epi32(_mm_add_epi32(low, half), kColumnShift);
    high = _mm_srai_epi32(_mm_add_epi32(high, half), kColumnShift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(column + i), _mm_packs_epi32(low, high));
  }
#endif
  for (; i < samples; ++i) {
    int32_t sum = kColumnHalf;
    for (int k = 0; k < count; ++k) sum += w[k] * rows[k][i];
    column[i] = static_cast<int16_t>(sum >> kColumnShift);
  }
}

// The target row from the column sums of `channels` samples a pixel (3 or 4), as blue, green,
// red and alpha bytes. `column` holds at least one sample more than the row, for the reads of four
// samples at the last pixel of a 3-sample row.
template <int channels>
void SumRow(const int16_t* column, const AreaTaps& across, uint8_t* target, int width) {
  const int* firsts = across.first.data();
  const int* counts = across.count.data();
  const int* offsets = across.offset.data();
  const int16_t* weights = across.weights.data();
#if GLIMM_AREA_SSE2
  // A pixel's four samples at once; its source pixels in pairs, interleaved sample by sample so
  // that one multiply-add weighs both.
  const __m128i half = _mm_set1_epi32(kRowHalf);
  const __m128i opaque = _mm_set1_epi32(channels == 4 ? 0 : static_cast<int32_t>(0xFF000000u));
  for (int x = 0; x < width; ++x, target += 4) {
    const int16_t* px = column + static_cast<size_t>(firsts[x]) * channels;
    const int16_t* w = weights + offsets[x];
    const int count = counts[x];
    __m128i sum = _mm_setzero_si128();
    int k = 0;
    for (; k + 1 < count; k += 2, px += 2 * channels) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px));
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + channels));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), WeightPair(w[k], w[k + 1])));
    }
    if (k < count) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px));
      sum =
          _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(a, _mm_setzero_si128()), WeightPair(w[k], 0)));
    }
    sum = _mm_srai_epi32(_mm_add_epi32(sum, half), kRowShift);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
    const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_or_si128(bytes, opaque)));
    std::memcpy(target, &pixel, 4);
  }
#else
  for (int x = 0; x < width; ++x, target += 4) {
    const int16_t* px = column + static_cast<size_t>(firsts[x]) * channels;
    const int16_t* w = weights + offsets[x];
    const int count = counts[x];
    int32_t b = kRowHalf, g = kRowHalf, r = kRowHalf, a = kRowHalf;
    for (int k = 0; k < count; ++k, px += channels) {
      b += w[k] * px[0];
      g += w[k] * px[1];
      r += w[k] * px[2];
      if constexpr (channels == 4) a += w[k] * px[3];
    }
    target[0] = static_cast<uint8_t>(b >> kRowShift);
    target[1] = static_cast<uint8_t>(g >> kRowShift);
    target[2] = static_cast<uint8_t>(r >> kRowShift);
    target[3] = channels == 4 ? static_cast<uint8_t>(a >> kRowShift) : 255;
  }
#endif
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

int AreaRowsAtMost(int sourceLength, int targetLength) {
  if (sourceLength <= 0 || targetLength <= 0) return 0;
  // A target pixel spans sourceLength / targetLength source pixels and may begin inside one.
  return std::min(sourceLength, (sourceLength + targetLength - 1) / targetLength + 1);
}

bool ReduceRowsByAreaAverage(Size source, int channels, const AreaSourceRows& rows, Bitmap& target) {
  const int sw = source.width, sh = source.height, dw = target.Width(), dh = target.Height();
  if (sw <= 0 || sh <= 0 || target.Empty() || dw > sw || dh > sh) return false;
  if (target.Format() != PixelFormat::Bits32 || (channels != 3 && channels != 4)) return false;
  const AreaTaps across = ComputeAreaTaps(sw, dw);
  const AreaTaps down = ComputeAreaTaps(sh, dh);
  const int samples = sw * channels;
  std::vector<int16_t> column(static_cast<size_t>(samples) + 1);
  for (int y = 0; y < dh; ++y) {
    if (y % kRowsPerBand == 0) {
      GiveWayToTicks();
      if (ThreadStopRequested()) return false;
    }
    const uint8_t* const* covered = rows(down.first[y], down.count[y]);
    if (!covered) return false;
    SumColumns(covered, down, y, samples, column.data());
    if (channels == 3)
      SumRow<3>(column.data(), across, target.ScanLine(y), dw);
    else
      SumRow<4>(column.data(), across, target.ScanLine(y), dw);
  }
  return true;
}

bool ReduceByAreaAverage(const Bitmap& source, Bitmap& target) {
  int channels = 0;
  if (source.Format() == PixelFormat::Bits24) channels = 3;
  if (source.Format() == PixelFormat::Bits32) channels = 4;
  if (channels == 0 || source.Empty()) return false;
  std::vector<const uint8_t*> pointers;
  const AreaSourceRows rows = [&](int first, int count) {
    pointers.clear();
    for (int k = 0; k < count; ++k) pointers.push_back(source.ScanLine(first + k));
    return pointers.data();
  };
  return ReduceRowsByAreaAverage(Size{source.Width(), source.Height()}, channels, rows, target);
}

}  // namespace glimm
