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
  // Next value, 0 to 2^31 - 1.
  int32_t Next();
  // A random number below m: Next() mod m. m must be positive.
  int32_t Below(int32_t m) { return Next() % m; }

 private:
  uint64_t state_ = 0;
};

}  // namespace glimm
