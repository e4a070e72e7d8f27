#pragma once

// Where the two pictures of a pair go in the area: each fitted to half of it less a small gap
// between them, each centred across the pair's axis, and the pair (both pictures and the gap)
// centred along it.
//
// Pure; any thread.

#include "core/geometry.h"
#include "shell/pair_plan.h"

namespace glimm {

// The gap between the two pictures of a pair: a 120th of the area's longer side, at least 4
// pixels (16 on a 1920-pixel side, 32 on a 3840-pixel one).
int PairGap(Size area);

// The largest size with the picture's proportions that fits inside `box` (each side rounded to
// the nearest pixel, never beyond the box, at least 1); with `enlarge` false a picture that
// already fits keeps its own size.
Size FitInside(Size box, Size picture, bool enlarge);

struct PairLayout {
  Rect first;   // the left or top picture
  Rect second;  // the right or bottom picture
  friend bool operator==(const PairLayout&, const PairLayout&) = default;
};

// The two pictures' rectangles in an area of that size, for PairAxis::SideBySide or Stacked.
PairLayout LayOutPair(Size area, PairAxis axis, Size first, Size second, bool enlarge);

}  // namespace glimm
