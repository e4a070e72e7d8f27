/*
 * Checks that Remainder gives exactly x % m over the unsigned 32-bit range, and that it can
 * replace Random::Below without changing a random sequence.
 */
#include "effects/reveal_math.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/random.h"

namespace glimm::reveal {
namespace {

TEST(Remainder, EqualsTheDivisionsRemainder) {
  const uint32_t divisors[] = {1, 2, 3, 5, 7, 800, 861, 331776, 1u << 20, 2147483647u, 4294967295u};
  const uint32_t values[] = {0,      1,      2,        4,           799,         800,         801,
                             331775, 331776, 1u << 30, 2147483646u, 2147483647u, 4294967294u, 4294967295u};
  for (uint32_t m : divisors) {
    const Remainder remainder(m);
    for (uint32_t x : values) EXPECT_EQ(remainder.Of(x), x % m) << x << " mod " << m;
  }
}

// Both generators share a seed and must advance equally per draw; one extra draw on either side
// would shift all later values.
TEST(Remainder, DrawsTheSameCellsAsTheGeneratorsBelow) {
  Random a(77), b(77);
  for (int32_t cells : {800, 861, 331776, 2147483647}) {
    const Remainder below(static_cast<uint32_t>(cells));
    for (int i = 0; i < 10000; ++i)
      ASSERT_EQ(static_cast<int32_t>(below.Of(static_cast<uint32_t>(a.Next()))), b.Below(cells));
  }
}

}  // namespace
}  // namespace glimm::reveal
