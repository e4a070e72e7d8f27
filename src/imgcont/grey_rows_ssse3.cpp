#include "imgcont/grey_rows_ssse3.h"

// No standard library header here: with SSSE3 enabled for the whole file, an inline function it
// instantiated could be the copy the linker keeps for every caller.
#if defined(__SSSE3__) || (defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86)))
#define GLIMM_GREY_SSSE3 1
#include <tmmintrin.h>
#endif

namespace glimm {

#ifdef GLIMM_GREY_SSSE3

namespace {

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Channel sums of four pixels laid out as blue, green, red, zero in each 32-bit lane: pairs of
// bytes added into 16 bits (blue + green, red + 0), then pairs of those into 32 bits.
inline __m128i SumChannels(__m128i pixels) {
  const __m128i bytePairs = _mm_maddubs_epi16(pixels, _mm_set1_epi32(0x00010101));
  return _mm_madd_epi16(bytePairs, _mm_set1_epi16(1));
}

// (sum / 3) for 16-bit sums: the high half of sum * 0xAAAB, halved (exact below 65536).
inline __m128i DivideBy3(__m128i sum) {
  return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(0xAAAB))), 1);
}

// Eight grey levels as 16-bit lanes from two registers of four sums each.
inline __m128i GreyWords(__m128i first, __m128i second) {
  return DivideBy3(_mm_packs_epi32(first, second));  // sums are at most 765: no saturation
}

inline void StoreGrey(uint8_t* grey, __m128i low, __m128i high) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(grey), _mm_packus_epi16(low, high));
}

}  // namespace

bool GreyRowsSsse3Built() { return true; }

int GreyRow24Ssse3(const uint8_t* s, uint8_t* d, int width) {
  // Four pixels of a 16-byte load (the first twelve bytes) spread into blue, green, red, zero.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  auto sums = [&](const uint8_t* p) { return SumChannels(_mm_shuffle_epi8(Load(p), spread)); };
  int x = 0;
  // The last load reads four bytes past the block: two more pixels must follow it in the row.
  for (; x + 18 <= width; x += 16, s += 48, d += 16) {
    const __m128i low = GreyWords(sums(s), sums(s + 12));
    StoreGrey(d, low, GreyWords(sums(s + 24), sums(s + 36)));
  }
  return x;
}

int GreyRow32Ssse3(const uint8_t* s, uint8_t* d, int width) {
  // The fourth byte of each pixel has weight 0: it is ignored as the plain conversion ignores it.
  int x = 0;
  for (; x + 16 <= width; x += 16, s += 64, d += 16) {
    const __m128i low = GreyWords(SumChannels(Load(s)), SumChannels(Load(s + 16)));
    StoreGrey(d, low, GreyWords(SumChannels(Load(s + 32)), SumChannels(Load(s + 48))));
  }
  return x;
}

#else

bool GreyRowsSsse3Built() { return false; }
int GreyRow24Ssse3(const uint8_t*, uint8_t*, int) { return 0; }
int GreyRow32Ssse3(const uint8_t*, uint8_t*, int) { return 0; }

#endif

}  // namespace glimm
