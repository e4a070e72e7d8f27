#pragma once

// Which start tone a picture shows before its reveal (StartImage: 0 black, 1 gray, 2 sepia,
// 3 blue, 4 green, 5 one of them drawn for each picture). A screen of 8 bits or fewer shows none.
// The effect engine draws the tone; the slideshow has a fixed one made ahead with the picture.

#include <cstdint>

namespace glimm {

inline constexpr int32_t kRandomStartImage = 5;

// The tone code (0 gray, 1 sepia, 2 blue, 3 green) of a fixed choice; -1 for black, for the
// random choice (known only once drawn) and on a palette screen.
constexpr int FixedToneCode(int32_t startImage, int screenBits) {
  if (screenBits < 9 || startImage < 1 || startImage > 4) return -1;
  return static_cast<int>(startImage) - 1;
}

}  // namespace glimm
