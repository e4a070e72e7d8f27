/*
 * Turns a step into an opacity, pinning both ends before the division.
 */
#include "effects/brighten_curve.h"

#include <cmath>

namespace glimm {

int BrightenAlpha(int step, int frames) {
  if (frames < 1 || step >= frames) return 255;
  if (step <= 0) return 0;
  const double share = static_cast<double>(step) / static_cast<double>(frames);
  // Step 12 of 24 gives 255 * 0.287, truncated to 73.
  return static_cast<int>(255.0 * std::pow(share, 1.8));
}

}  // namespace glimm
