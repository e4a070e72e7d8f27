#pragma once

// One picture of the area's size made of fitted pictures: a single picture with the blurred fill
// beside it, or the two pictures of a pair. The show then draws it as any picture: its effects,
// start tones and information line work on it unchanged.
//
// Pure; the worker thread.

#include <span>

#include "core/bitmap.h"
#include "core/geometry.h"

namespace glimm {

// A picture already at its rectangle's size, and where it goes in the area.
struct PlacedPicture {
  const Bitmap* picture = nullptr;
  Rect rect;
};

// Makes `target` a 32-bit picture of the area's size: black, or with `blurredFill` each picture's
// blurred fill over its `cells` entry (the whole area for one picture), and the pictures at their
// rectangles over it, cut at the area's edges. A picture with alpha is blended over black, a
// transparent colour shows black, as on the show's black screen. False (target unchanged) when
// the bitmap cannot be made.
bool ComposeOnArea(Size area, std::span<const PlacedPicture> pictures, std::span<const Rect> cells,
                   bool blurredFill, Bitmap& target);

// Replaces a fitted picture by the area's picture with it centred (cut equally where it is
// larger) and the blurred fill beside it. Nothing to do (true) when the picture covers the area;
// false, with the picture as it was, when memory runs out.
bool FillAreaAround(Bitmap& picture, Size area);

}  // namespace glimm
