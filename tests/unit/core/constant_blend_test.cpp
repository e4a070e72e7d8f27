/*
 * Compares the two row blenders, one over existing pixels and one over black, byte by byte with a
 * plain integer formula. The lengths include an empty row and sizes on both sides of a 16-byte
 * block.
 */
#include "core/constant_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace glimm {
namespace {

uint8_t Expected(int source, int under, int alpha) {
  // Adding 127 rounds to the nearest: source 10 at alpha 90 over 0 gives 900 / 255 = 3.53, and
  // 1027 / 255 is cut to 4.
  return static_cast<uint8_t>((source * alpha + under * (255 - alpha) + 127) / 255);
}

// Every alpha, rows whose length leaves a tail after the 16-byte blocks, bytes covering the range.
TEST(ConstantBlend, EveryByteAsTheFormulaGives) {
  Random random(5);
  for (int bytes : {0, 1, 15, 16, 17, 64, 259}) {
    std::vector<uint8_t> source(static_cast<size_t>(bytes)), under(static_cast<size_t>(bytes));
    for (int alpha = 0; alpha <= 255; ++alpha) {
      for (int i = 0; i < bytes; ++i) {
        // The extremes first, then random bytes.
        source[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 4 ? (i & 1) * 255 : random.Below(256));
        under[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 4 ? (i >> 1) * 255 : random.Below(256));
      }
      // The 0xAB filling would show up if the old target bytes had any influence.
      std::vector<uint8_t> blended = under, overBlack(static_cast<size_t>(bytes), 0xAB);
      BlendConstantRow(blended.data(), source.data(), bytes, alpha);
      BlendConstantOverBlackRow(overBlack.data(), source.data(), bytes, alpha);
      for (int i = 0; i < bytes; ++i) {
        const size_t k = static_cast<size_t>(i);
        ASSERT_EQ(blended[k], Expected(source[k], under[k], alpha)) << "alpha " << alpha << " byte " << i;
        ASSERT_EQ(overBlack[k], Expected(source[k], 0, alpha)) << "alpha " << alpha << " byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace glimm
