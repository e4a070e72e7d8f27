/*
 * Reveals a picture cell by cell in random order without repeating a cell. Begin sizes the grid
 * and clears the map, after which each NextPieces call marks and returns the next batch. An empty
 * map means there is nothing to draw, whether after Release, a refused size or step count, or a
 * failed allocation.
 */
#include "effects/small_squares.h"

#include <limits>
#include <new>

#include "effects/reveal_math.h"

namespace glimm {

namespace {

// Cells across an extent; a picture without width or height still gets two.
int64_t CellCount(int extent) {
  const int64_t n = (int64_t{extent} + SmallSquares::kCell - 1) / SmallSquares::kCell;
  return n == 0 ? 2 : n;
}

}  // namespace

void SmallSquares::Begin(int width, int height, int frames) {
  Release();
  drawn_ = 0;
  const int64_t columns = CellCount(width < 0 ? 0 : width);
  const int64_t rows = CellCount(height < 0 ? 0 : height);
  const int64_t cells = columns * rows;
  columns_ = reveal::Clamp32(columns);
  rows_ = reveal::Clamp32(rows);
  if (cells > std::numeric_limits<int32_t>::max() || frames < 1) {
    cells_ = 0;
    perStep_ = 0;
    return;
  }
  cells_ = static_cast<int>(cells);
  // For 100 x 100 and 30 frames there are 400 cells and 14 per step: 28 full steps draw 392, the
  // next one 8 and the last none.
  perStep_ = static_cast<int>(reveal::Up(cells, frames));
  try {
    cellMap_.assign(static_cast<size_t>(cells_), 0);
  } catch (const std::bad_alloc&) {
    cellMap_.clear();
  }
}

void SmallSquares::Release() {
  cellMap_.clear();
  // clear() alone keeps the capacity, so the memory is given back by this request.
  cellMap_.shrink_to_fit();
}

Rect SmallSquares::CellRect(int cell) const {
  const int64_t col = cell % columns_, row = cell / columns_;
  return reveal::MakeRect(kCell * col, kCell * row, kCell * col + kCell, kCell * row + kCell);
}

std::vector<Rect> SmallSquares::NextPieces(Random& random) {
  std::vector<Rect> pieces;
  if (!HasMap() || perStep_ < 1) return pieces;
  pieces.reserve(static_cast<size_t>(std::min(perStep_, cells_ - drawn_)));
  int found = 0;
  // random.Below(cells_), without its division.
  const reveal::Remainder below(static_cast<uint32_t>(cells_));
  while (drawn_ < cells_ && found < perStep_) {
    const int cell = static_cast<int>(below.Of(static_cast<uint32_t>(random.Next())));
    // A cell already drawn costs another random number, so the count of Next() calls varies per
    // step. The loop relies on drawn_ matching the marks in the map: while it is below cells_, a
    // free cell is left to find.
    if (cellMap_[static_cast<size_t>(cell)] != 0) continue;
    cellMap_[static_cast<size_t>(cell)] = 1;
    pieces.push_back(CellRect(cell));
    ++drawn_;
    ++found;
  }
  return pieces;
}

}  // namespace glimm
