#pragma once

namespace glimm {

// Effect 7's opacity (0 .. 255) on drawing step `step` of `frames`: trunc(255 * (c / N)^1.8), and
// 255 on the last step. Each step blends over the previous ones, so the screen brightens faster
// than this curve alone.
int BrightenAlpha(int step, int frames);

}  // namespace glimm
