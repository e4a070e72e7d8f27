#pragma once

// Blending a picture over what is under it with one opacity for every pixel, as the platform's
// alpha blend does for a picture without per-pixel alpha: each byte becomes
// (source * alpha + under * (255 - alpha) + 127) / 255, rounded down.

#include <cstdint>

namespace glimm {

// `under` holds the result afterwards. `bytes` bytes of each; alpha 0 to 255.
void BlendConstantRow(uint8_t* under, const uint8_t* source, int bytes, int alpha);
// The same over black: (source * alpha + 127) / 255 into `target`.
void BlendConstantOverBlackRow(uint8_t* target, const uint8_t* source, int bytes, int alpha);

}  // namespace glimm
