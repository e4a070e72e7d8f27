/*
 * Turns rows of pixels into grey bytes by handing each row through a chain of steps, fastest
 * first. A wide kernel converts the leading blocks it can and returns its pixel count, the SSE2
 * code continues from there, and a scalar loop finishes the row. The kernel list is built once, on
 * first use, and kept in a function-local static; its order matters, because the default entry
 * points take its last element. All paths must round alike, or the grey of a pixel would depend on
 * its position in the row.
 */
#include "imgcont/grey_rows.h"

#include "imgcont/grey_rows_avx2.h"
#include "imgcont/grey_rows_ssse3.h"

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <intrin.h>
#endif

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
// This gates the SSSE3 and AVX2 kernels too: without it the kernel list holds Plain alone, and the
// dispatch runs the scalar loop whatever kernel is named.
#define GLIMM_GREY_SSE2 1
#include <emmintrin.h>
#endif

namespace glimm {

namespace {

inline uint8_t Grey(const uint8_t* p) {
  return static_cast<uint8_t>((unsigned{p[0]} + unsigned{p[1]} + unsigned{p[2]}) / 3u);
}

#ifdef GLIMM_GREY_SSE2

// (sum / 3) for 16-bit sums below 65536: the high half of sum * 0xAAAB, halved.
inline __m128i DivideBy3(__m128i sum) {
  // The largest sum, 765, gives 765 * 43691 >> 16 = 510, halved to 255, so the later pack to bytes
  // never saturates.
  return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(0xAAAB))), 1);
}

// Sixteen grey bytes from the 16-bit channel sums of pixels 0-7 and 8-15.
inline void StoreGrey(uint8_t* grey, __m128i sumLow, __m128i sumHigh) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(grey), _mm_packus_epi16(DivideBy3(sumLow), DivideBy3(sumHigh)));
}

// Splits 48 bytes of B,G,R triples into sixteen blues, greens and reds by repeated byte
// interleaving (four rounds undo the three-way interleave).
inline void Deinterleave3(__m128i a0, __m128i b0, __m128i c0, __m128i& blue, __m128i& green, __m128i& red) {
  // One round puts bytes i and i + 24 of the 48 side by side. Position 1 therefore holds byte 24
  // after the first round, then 12, 6 and finally 3, the blue of the second pixel. The temporaries
  // are needed because each result reads registers that the assignments overwrite.
  auto round = [](__m128i& a, __m128i& b, __m128i& c) {
    __m128i t0 = _mm_unpacklo_epi8(a, _mm_unpackhi_epi64(b, b));
    __m128i t1 = _mm_unpacklo_epi8(_mm_unpackhi_epi64(a, a), c);
    __m128i t2 = _mm_unpacklo_epi8(b, _mm_unpackhi_epi64(c, c));
    a = t0;
    b = t1;
    c = t2;
  };
  round(a0, b0, c0);
  round(a0, b0, c0);
  round(a0, b0, c0);
  round(a0, b0, c0);
  blue = a0;
  green = b0;
  red = c0;
}

// Reads exactly the 48 bytes of each block, so it can run up to the end of a row. Returns the
// pixels done, a multiple of 16: a width of 40 gives 32, one below 16 gives 0.
int GreyRow24Sse2(const uint8_t* s, uint8_t* d, int width) {
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 16 <= width; x += 16, s += 48, d += 16) {
    __m128i b, g, r;
    Deinterleave3(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)),
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)), b, g, r);
    __m128i low = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(g, zero)),
                                _mm_unpacklo_epi8(r, zero));
    __m128i high = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(g, zero)),
                                 _mm_unpackhi_epi8(r, zero));
    StoreGrey(d, low, high);
  }
  return x;
}

// Channel sums of four 32-bit pixels in 32-bit lanes.
inline __m128i Sum4(const uint8_t* s) {
  // Masking after each shift keeps one channel per lane; byte 3 is never selected, so its value
  // cannot reach the sum.
  const __m128i mask = _mm_set1_epi32(0xFF);
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  return _mm_add_epi32(_mm_add_epi32(_mm_and_si128(v, mask), _mm_and_si128(_mm_srli_epi32(v, 8), mask)),
                       _mm_and_si128(_mm_srli_epi32(v, 16), mask));
}

int GreyRow32Sse2(const uint8_t* s, uint8_t* d, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16, s += 64, d += 16) {
    __m128i low = _mm_packs_epi32(Sum4(s), Sum4(s + 16));  // sums are at most 765: no saturation
    __m128i high = _mm_packs_epi32(Sum4(s + 32), Sum4(s + 48));
    StoreGrey(d, low, high);
  }
  return x;
}

#endif

// What the processor offers (and the system saves on a thread switch, for the wide registers).
struct ProcessorFeatures {
  bool ssse3 = false;
  bool avx2 = false;
};

// Both flags stay false where neither branch applies, which leaves out the kernels that depend on
// them.
ProcessorFeatures AskProcessor() {
  ProcessorFeatures features;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_cpu_init();
  features.ssse3 = __builtin_cpu_supports("ssse3");
  features.avx2 = __builtin_cpu_supports("avx2");
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  int info[4];
  __cpuid(info, 0);
  const int highest = info[0];
  __cpuid(info, 1);
  features.ssse3 = (info[2] & (1 << 9)) != 0;
  // The bit test must come first: _xgetbv is an illegal instruction where the system has not
  // enabled it. Both bits of the mask 6 are required, since the upper register halves would
  // otherwise be lost on a thread switch.
  const bool osSavesWideRegisters = (info[2] & (1 << 27)) && (_xgetbv(0) & 6) == 6;
  // Leaf 7 is asked for only if the processor reports it; a higher leaf than it knows returns
  // unrelated bits.
  if (highest >= 7) {
    __cpuidex(info, 7, 0);
    features.avx2 = osSavesWideRegisters && (info[1] & (1 << 5));
  }
#endif
  return features;
}

// Pushes from slowest to fastest, because BestKernel takes the last element. Plain is there from
// the start, so the list is never empty.
std::vector<GreyKernel> FindKernels() {
  std::vector<GreyKernel> kernels = {GreyKernel::Plain};
#ifdef GLIMM_GREY_SSE2
  kernels.push_back(GreyKernel::Sse2);
  const ProcessorFeatures features = AskProcessor();
  if (GreyRowsSsse3Built() && features.ssse3) kernels.push_back(GreyKernel::Ssse3);
  if (GreyRowsAvx2Built() && features.avx2) kernels.push_back(GreyKernel::Avx2);
#endif
  return kernels;
}

GreyKernel BestKernel() {
  static const GreyKernel best = AvailableGreyKernels().back();
  return best;
}

}  // namespace

const std::vector<GreyKernel>& AvailableGreyKernels() {
  static const std::vector<GreyKernel> kernels = FindKernels();
  return kernels;
}

// The kernel must come from AvailableGreyKernels; another one could execute instructions the
// processor lacks. With AVX2 and a width of 50, the wide code does 32 pixels, SSE2 16 of the
// remaining 18, and the loop the last 2.
void GreyRow24With(GreyKernel kernel, const uint8_t* s, uint8_t* d, int width) {
  int x = 0;
#ifdef GLIMM_GREY_SSE2
  if (kernel == GreyKernel::Avx2) x = GreyRow24Avx2(s, d, width);
  if (kernel == GreyKernel::Ssse3) x = GreyRow24Ssse3(s, d, width);
  // Also runs after a wide kernel, on what that left over; with kernel Sse2, x is still 0 and it
  // takes the row from the start.
  if (kernel != GreyKernel::Plain) x += GreyRow24Sse2(s + 3 * x, d + x, width - x);
#endif
  for (; x < width; ++x) d[x] = Grey(s + 3 * x);
}

void GreyRow32With(GreyKernel kernel, const uint8_t* s, uint8_t* d, int width) {
  int x = 0;
#ifdef GLIMM_GREY_SSE2
  if (kernel == GreyKernel::Avx2) x = GreyRow32Avx2(s, d, width);
  if (kernel == GreyKernel::Ssse3) x = GreyRow32Ssse3(s, d, width);
  if (kernel != GreyKernel::Plain) x += GreyRow32Sse2(s + 4 * x, d + x, width - x);
#endif
  for (; x < width; ++x) d[x] = Grey(s + 4 * x);
}

void GreyRow24(const uint8_t* s, uint8_t* d, int width) { GreyRow24With(BestKernel(), s, d, width); }

void GreyRow32(const uint8_t* s, uint8_t* d, int width) { GreyRow32With(BestKernel(), s, d, width); }

}  // namespace glimm
