/*
 * Clips the pieces, sorts them by top, bottom and left, and builds the bands in one pass. The sort
 * makes that possible: a piece can only join the last band.
 */
#include "core/piece_bands.h"

#include <algorithm>

namespace glimm {

Rect PieceBand::Bounds() const {
  if (runs.empty()) return {};
  return {runs.front().left, top, runs.back().right, bottom};
}

std::vector<PieceBand> GroupPiecesIntoBands(const std::vector<Rect>& pieces, const Rect& bounds) {
  std::vector<Rect> inside;
  inside.reserve(pieces.size());
  for (const Rect& piece : pieces) {
    const Rect part = Intersect(piece, bounds);
    if (!part.IsEmpty()) inside.push_back(part);
  }
  std::sort(inside.begin(), inside.end(), [](const Rect& a, const Rect& b) {
    if (a.top != b.top) return a.top < b.top;
    if (a.bottom != b.bottom) return a.bottom < b.bottom;
    return a.left < b.left;
  });
  std::vector<PieceBand> bands;
  for (const Rect& piece : inside) {
    if (bands.empty() || bands.back().top != piece.top || bands.back().bottom != piece.bottom)
      bands.push_back(PieceBand{piece.top, piece.bottom, {}});
    std::vector<Rect>& runs = bands.back().runs;
    // Left edges ascend within a band, so only the last run can touch: [0,5) and [5,10) become
    // [0,10), while [11,15) starts a new run.
    if (!runs.empty() && piece.left <= runs.back().right)
      runs.back().right = std::max(runs.back().right, piece.right);
    else
      runs.push_back(piece);
  }
  return bands;
}

}  // namespace glimm
