#include "core/piece_bands.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace glimm {
namespace {

TEST(GroupPiecesIntoBands, MergesTouchingAndOverlappingPiecesOfTheSameRows) {
  const std::vector<Rect> pieces{{10, 0, 15, 5}, {0, 0, 5, 5},    {5, 0, 10, 5}, {30, 0, 35, 5},
                                 {32, 0, 40, 5}, {20, 5, 25, 10}, {50, 0, 52, 5}};
  const std::vector<PieceBand> bands = GroupPiecesIntoBands(pieces, {0, 0, 100, 100});
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0], (PieceBand{0, 5, {{0, 0, 15, 5}, {30, 0, 40, 5}, {50, 0, 52, 5}}}));
  EXPECT_EQ(bands[1], (PieceBand{5, 10, {{20, 5, 25, 10}}}));
  EXPECT_EQ(bands[0].Bounds(), (Rect{0, 0, 52, 5}));
}

TEST(GroupPiecesIntoBands, DropsWhatLiesOutsideTheBoundsAndEmptyPieces) {
  // The last cells of a 201 x 101 picture reach 4 pixels beyond it.
  const std::vector<Rect> pieces{{200, 100, 205, 105}, {-5, 0, 0, 5}, {7, 7, 7, 9}, {195, 0, 200, 5}};
  const std::vector<PieceBand> bands = GroupPiecesIntoBands(pieces, {0, 0, 201, 101});
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0], (PieceBand{0, 5, {{195, 0, 200, 5}}}));
  EXPECT_EQ(bands[1], (PieceBand{100, 101, {{200, 100, 201, 101}}}));
}

TEST(GroupPiecesIntoBands, RandomCellsCoverExactlyThePixelsOfThePieces) {
  constexpr int kWidth = 63, kHeight = 41;
  Random random(99);
  std::vector<Rect> pieces;
  for (int i = 0; i < 60; ++i) {
    const int x = random.Below(13) * 5, y = random.Below(9) * 5;
    pieces.push_back({x, y, x + 5, y + 5 + (i % 7 == 0 ? 3 : 0)});  // some pieces overlap the next row
  }
  const Rect bounds{0, 0, kWidth, kHeight};
  std::vector<int> byPieces(kWidth * kHeight), byBands(kWidth * kHeight);
  for (const Rect& piece : pieces) {
    const Rect part = Intersect(piece, bounds);
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) byPieces[y * kWidth + x] = 1;
  }
  for (const PieceBand& band : GroupPiecesIntoBands(pieces, bounds)) {
    for (size_t i = 0; i < band.runs.size(); ++i) {
      const Rect& run = band.runs[i];
      EXPECT_EQ(run.top, band.top);
      EXPECT_EQ(run.bottom, band.bottom);
      if (i > 0) {
        EXPECT_GT(run.left, band.runs[i - 1].right);
      }
      for (int y = run.top; y < run.bottom; ++y)
        for (int x = run.left; x < run.right; ++x) byBands[y * kWidth + x] = 1;
    }
  }
  EXPECT_EQ(byBands, byPieces);
}

}  // namespace
}  // namespace glimm
