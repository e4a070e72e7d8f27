#include "core/constant_blend.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define GLIMM_BLEND_SSE2 1
#include <emmintrin.h>
#endif

namespace glimm {

namespace {

// x / 255 rounded down for 0 <= x <= 255 * 255 + 127, without a division.
inline unsigned DivideBy255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

#ifdef GLIMM_BLEND_SSE2
// x / 255 = (x * 0x8081) >> 23 for every 16-bit x: one high multiply and one shift.
inline __m128i DivideBy255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Eight 16-bit lanes of source * alpha + under * (255 - alpha) + 127, each at most 65152.
inline __m128i Weighted(__m128i source, __m128i under, __m128i alpha, __m128i inverse) {
  const __m128i half = _mm_set1_epi16(127);
  return _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(under, inverse)), half);
}
#endif

}  // namespace

void BlendConstantRow(uint8_t* under, const uint8_t* source, int bytes, int alpha) {
  int i = 0;
#ifdef GLIMM_BLEND_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - alpha));
  for (; i + 16 <= bytes; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    const __m128i low =
        DivideBy255(Weighted(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(u, zero), a, inverse));
    const __m128i high =
        DivideBy255(Weighted(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(u, zero), a, inverse));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(under + i), _mm_packus_epi16(low, high));
  }
#endif
  const unsigned ua = static_cast<unsigned>(alpha), inverse1 = 255u - ua;
  for (; i < bytes; ++i)
    under[i] = static_cast<uint8_t>(DivideBy255(source[i] * ua + under[i] * inverse1 + 127));
}

void BlendConstantOverBlackRow(uint8_t* target, const uint8_t* source, int bytes, int alpha) {
  int i = 0;
#ifdef GLIMM_BLEND_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i half = _mm_set1_epi16(127);
  for (; i + 16 <= bytes; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i low = DivideBy255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a), half));
    const __m128i high = DivideBy255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
#endif
  const unsigned ua = static_cast<unsigned>(alpha);
  for (; i < bytes; ++i) target[i] = static_cast<uint8_t>(DivideBy255(source[i] * ua + 127));
}

}  // namespace glimm
