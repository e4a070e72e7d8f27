/*
 * Mixes the seed into the state between two generator steps.
 */
#include "core/random.h"

namespace glimm {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

}  // namespace glimm
