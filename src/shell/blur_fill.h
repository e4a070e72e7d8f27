#pragma once

// The fill of the bands beside a fitted picture (or a pair): the picture itself, enlarged to
// cover its part of the area, blurred strongly and darkened so that the photo stands out. It is
// made on a copy a sixteenth of the area's size on each side, sampled from the fitted pictures,
// and enlarged only into the bands, so it costs a small part of a decode.
//
// Pure; the worker thread.

#include <span>

#include "core/bitmap.h"
#include "core/geometry.h"

namespace glimm {

// A picture and the part of the area (in area coordinates) that its fill covers: the whole area
// for one picture, each picture's half for a pair.
struct FillPiece {
  const Bitmap* picture = nullptr;
  Rect cell;
};

// The small blurred and darkened copy for an area of that size: each piece's picture enlarged to
// cover its cell (its middle kept, the overflow cut equally on both sides), blurred together so
// that the cells blend where they meet. Empty when the bitmap cannot be made.
Bitmap MakeBlurredFill(Size area, std::span<const FillPiece> pieces);

// Writes `fill`, enlarged smoothly to the target's size, into every pixel of the 32-bit target
// outside the `keep` rectangles; the pixels inside them are not touched.
void PaintFillOutside(Bitmap& target, const Bitmap& fill, std::span<const Rect> keep);

}  // namespace glimm
