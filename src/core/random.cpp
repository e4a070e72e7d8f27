#include "core/random.h"

namespace glimm {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

int32_t Random::Next() {
  // PCG32-style step: a 64-bit LCG whose high bits are well mixed; 31 bits are handed out.
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  uint64_t x = state_;
  uint32_t xorshifted = static_cast<uint32_t>(((x >> 18u) ^ x) >> 27u);
  uint32_t rot = static_cast<uint32_t>(x >> 59u);
  uint32_t out = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  return static_cast<int32_t>(out >> 1);
}

}  // namespace glimm
