#pragma once

// The masked copies of the shaped reveal effects 9 to 13: for one drawing step c (1 .. N) of a
// picture of width x height, each copy is a clipping region (a shape, or the band between this
// step's shape and the previous step's one) and the picture rectangle copied through it. All in
// picture coordinates, in drawing order.

#include <vector>

#include "core/canvas.h"
#include "core/geometry.h"

namespace glimm {

struct MaskedCopy {
  ClipRegion region;
  Rect source;
  friend bool operator==(const MaskedCopy&, const MaskedCopy&) = default;
};

std::vector<MaskedCopy> EllipseCopies(int step, int frames, int width, int height);            // effect 9
std::vector<MaskedCopy> DiamondCopies(int step, int frames, int width, int height);            // effect 10
std::vector<MaskedCopy> SidesToCentreCopies(int step, int frames, int width, int height);      // effect 11
std::vector<MaskedCopy> TopBottomToCentreCopies(int step, int frames, int width, int height);  // effect 12
std::vector<MaskedCopy> CentreToEdgesCopies(int step, int frames, int width, int height);      // effect 13

// The same region moved by (dx, dy): from picture to screen coordinates.
ClipRegion OffsetRegion(const ClipRegion& region, int dx, int dy);

}  // namespace glimm
