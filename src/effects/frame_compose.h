#pragma once

// Drawing into the engine's own copy of the picture's place (the "frame": what the screen shows
// there, in 32-bit rows, the place being the frame's top-left part). Effects 1 and 7 compose their
// next step in it between two ticks, so that the step itself is one copy onto the screen.

#include <vector>

#include "core/bitmap.h"
#include "core/geometry.h"

namespace glimm {

// The first w x h pixels of the frame become those of `source` (a bitmap of the same layout and
// at least that size), or black when there is none.
void FillFrame(Bitmap& frame, const Bitmap* source, int w, int h);

// Pixels read back from the screen, and where they go in the frame.
struct FramePatch {
  Rect at;
  Bitmap pixels;  // 32-bit, of at's size
};
void ApplyPatches(Bitmap& frame, const std::vector<FramePatch>& patches);

// Effect 7's step: the picture blended with opacity alpha / 255 over the frame, as the platform's
// constant-opacity blend does; `frameBlack` says the frame's place is black (the first step, which
// then reads nothing of it).
void BlendIntoFrame(Bitmap& frame, const Bitmap& picture, int alpha, bool frameBlack);

// Effect 1's step: each piece of the picture copied to the same place in the frame, limited to
// the picture, in the order given.
void CopyPiecesIntoFrame(Bitmap& frame, const Bitmap& picture, const std::vector<Rect>& pieces);

}  // namespace glimm
