#pragma once

// Many small pieces of one step (effect 1 draws thousands of 5 x 5 cells) grouped for drawing
// with few platform calls: pieces of the same rows form a band, and a band's pieces become
// sorted, non-touching runs. A band drawn through a clip of its runs gives exactly the pixels of
// its pieces drawn one by one.

#include <vector>

#include "core/geometry.h"

namespace glimm {

struct PieceBand {
  int top = 0;
  int bottom = 0;          // exclusive
  std::vector<Rect> runs;  // left to right, none touching the next; all span top to bottom
  Rect Bounds() const;
  friend bool operator==(const PieceBand&, const PieceBand&) = default;
};

// The pieces limited to `bounds` (empty pieces and parts outside are dropped), grouped into bands
// of equal top and bottom ordered from top to bottom; overlapping or touching pieces of a band
// are merged into one run.
std::vector<PieceBand> GroupPiecesIntoBands(const std::vector<Rect>& pieces, const Rect& bounds);

}  // namespace glimm
