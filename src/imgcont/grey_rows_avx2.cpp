#include "imgcont/grey_rows_avx2.h"

// No standard library header here: with AVX2 enabled for the whole file, an inline function it
// instantiated could be the copy the linker keeps for every caller.
#if defined(__AVX2__) || (defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86)))
#define GLIMM_GREY_AVX2 1
#include <immintrin.h>
#endif

namespace glimm {

#ifdef GLIMM_GREY_AVX2

namespace {

inline __m256i LoadLanes(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Channel sums of eight pixels laid out as blue, green, red, zero in each 32-bit lane: pairs of
// bytes added into 16 bits (blue + green, red + 0), then pairs of those into 32 bits.
inline __m256i SumChannels(__m256i pixels) {
  const __m256i bytePairs = _mm256_maddubs_epi16(pixels, _mm256_set1_epi32(0x00010101));
  return _mm256_madd_epi16(bytePairs, _mm256_set1_epi16(1));
}

// (sum / 3) for 16-bit sums: the high half of sum * 0xAAAB, halved (exact below 65536).
inline __m256i DivideBy3(__m256i sum) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(0xAAAB))), 1);
}

// Sixteen grey levels, as 16-bit lanes in pixel order within each half, from two registers of
// eight sums each.
inline __m256i GreyWords(__m256i first, __m256i second) {
  return DivideBy3(_mm256_packs_epi32(first, second));  // sums are at most 765: no saturation
}

// Register k of a block holds pixels 4k to 4k+3 in its low lane and 16+4k to 19+4k in its high
// lane, so that the in-lane packs put the thirty-two pixels in order without a lane crossing.
inline void StoreGrey(uint8_t* grey, __m256i low, __m256i high) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(grey), _mm256_packus_epi16(low, high));
}

}  // namespace

bool GreyRowsAvx2Built() { return true; }

int GreyRow24Avx2(const uint8_t* s, uint8_t* d, int width) {
  // Four pixels of a 16-byte load (the first twelve bytes) spread into blue, green, red, zero.
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                          3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  auto sums = [&](const uint8_t* low) {
    return SumChannels(_mm256_shuffle_epi8(LoadLanes(low, low + 48), spread));
  };
  // The four registers of a block are written out rather than looped over an array, so that none
  // is kept on the stack (64-bit Windows does not keep the stack aligned for 32-byte spills).
  int x = 0;
  // The last load reads four bytes past the block: two more pixels must follow it in the row.
  for (; x + 34 <= width; x += 32, s += 96, d += 32) {
    const __m256i low = GreyWords(sums(s), sums(s + 12));
    StoreGrey(d, low, GreyWords(sums(s + 24), sums(s + 36)));
  }
  return x;
}

int GreyRow32Avx2(const uint8_t* s, uint8_t* d, int width) {
  // The fourth byte of each pixel has weight 0: it is ignored as the plain conversion ignores it.
  auto sums = [](const uint8_t* low) { return SumChannels(LoadLanes(low, low + 64)); };
  int x = 0;
  for (; x + 32 <= width; x += 32, s += 128, d += 32) {
    const __m256i low = GreyWords(sums(s), sums(s + 16));
    StoreGrey(d, low, GreyWords(sums(s + 32), sums(s + 48)));
  }
  return x;
}

#else

bool GreyRowsAvx2Built() { return false; }
int GreyRow24Avx2(const uint8_t*, uint8_t*, int) { return 0; }
int GreyRow32Avx2(const uint8_t*, uint8_t*, int) { return 0; }

#endif

}  // namespace glimm
