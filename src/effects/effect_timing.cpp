#include <algorithm>
#include <cstdint>

#include "effects/effect_engine.h"

namespace glimm {

EffectTiming ComputeEffectTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu) {
  if (jikan >= 90) jikan = 90;
  // A timer period of 0 (or, in a hand-edited file, below 0) would divide by zero below.
  if (speed <= 0) speed = 125;
  const int64_t seconds = std::max<int32_t>(jikan, 0);
  EffectTiming timing;
  timing.TicksPerImage = static_cast<int32_t>((int64_t{speed} + seconds * 1000 - 1) / speed);
  const int64_t frames = int64_t{KoukaRitu} * timing.TicksPerImage / 100 - 2;
  timing.EffectFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 2, INT32_MAX));
  return timing;
}

}  // namespace glimm
