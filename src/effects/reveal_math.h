#pragma once

// Integer helpers shared by the reveal geometries. Intermediates are 64-bit so that picture
// sizes up to 65535 and step counts up to 10000 never overflow; what reaches a Rect or a Point is
// clamped to the 32-bit range.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/geometry.h"

namespace glimm::reveal {

// The amount per step that covers `a` in `frames` steps: up(a) = (a + N - 1) div N.
inline int64_t Up(int64_t a, int64_t frames) { return (a + frames - 1) / frames; }

// The centre column (row): the first one right of (below) the centre line.
inline int64_t Centre(int64_t extent) { return (extent + 1) / 2; }

inline int Clamp32(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline Rect MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

inline Point MakePoint(int64_t x, int64_t y) { return {Clamp32(x), Clamp32(y)}; }

// True when the arguments describe a step the geometries can compute (sizes are never negative
// and a division by the step count must be possible).
inline bool ValidReveal(int step, int frames, int width, int height) {
  return step >= 1 && frames >= 1 && width >= 0 && height >= 0;
}

// x mod m through two multiplications instead of a division (exact for every 32-bit x and
// m >= 1; D. Lemire's method). Effect 1 takes millions of remainders on the last step of a large
// picture. Builds without 128-bit integers divide.
class Remainder {
 public:
  explicit Remainder(uint32_t m) : m_(m), inverse_(~uint64_t{0} / m + 1) {}
  uint32_t Of(uint32_t x) const {
#ifdef __SIZEOF_INT128__
    return static_cast<uint32_t>((static_cast<unsigned __int128>(inverse_ * x) * m_) >> 64);
#else
    return x % m_;
#endif
  }

 private:
  uint32_t m_;
  uint64_t inverse_;
};

}  // namespace glimm::reveal
