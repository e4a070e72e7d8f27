#pragma once

#include <cstdint>

namespace glimm {

// The program's one pseudo-random generator: 31-bit results (the C runtime's rand gives only 15
// bits on Windows, too few to address the cells of a large picture). Seeded once per show with the
// time in seconds; tests seed it with fixed values.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // Next value, 0 to 2^31 - 1. Inline: effect 1 draws millions of them on its last steps.
  int32_t Next() {
    // PCG32-style step: a 64-bit LCG whose high bits are well mixed; 31 bits are handed out.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint64_t x = state_;
    const uint32_t xorshifted = static_cast<uint32_t>(((x >> 18u) ^ x) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(x >> 59u);
    const uint32_t out = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<int32_t>(out >> 1);
  }
  // A random number below m: Next() mod m. m must be positive.
  int32_t Below(int32_t m) { return Next() % m; }
  // Equal generators give the same values from here on.
  friend bool operator==(const Random&, const Random&) = default;

 private:
  uint64_t state_ = 0;
};

}  // namespace glimm
