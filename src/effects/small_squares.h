#pragma once

// Effect 1's state: the picture cut into 5 x 5 cells that appear at random places. The counts and
// the map of drawn cells live from effect 1's step 0 to its next step 0 (or to its release step),
// also while other effects run in between.

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "core/random.h"

namespace glimm {

class SmallSquares {
 public:
  static constexpr int kCell = 5;

  // Step 0: computes the counts for a picture of width x height revealed in `frames` steps and
  // replaces the map by a new one with no cell drawn. When the map cannot be allocated no map is
  // held and the later steps draw nothing.
  void Begin(int width, int height, int frames);
  // Frees the map (the counts stay).
  void Release();
  bool HasMap() const { return !cellMap_.empty(); }
  // Whether the map holds every cell as drawn.
  bool AllDrawn() const { return HasMap() && drawn_ == cells_; }

  // The cells of one drawing step, as pieces in picture coordinates, in the order drawn: random
  // cell numbers are drawn until perStep new cells are found or every cell is drawn.
  std::vector<Rect> NextPieces(Random& random);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Cells() const { return cells_; }
  int PerStep() const { return perStep_; }
  int Drawn() const { return drawn_; }

 private:
  Rect CellRect(int cell) const;

  int columns_ = 0;
  int rows_ = 0;
  int cells_ = 0;
  int perStep_ = 0;
  int drawn_ = 0;
  std::vector<uint8_t> cellMap_;  // non-zero for a cell already drawn
};

}  // namespace glimm
