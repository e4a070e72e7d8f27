#pragma once

// How many reveal effects the slideshow offers (effect1 to effect13 in the INI file). The effect
// table checks its length against this; settings, the dialog and the tools size their arrays
// and loops by it.

namespace glimm {

inline constexpr int kEffectCount = 13;

}  // namespace glimm
