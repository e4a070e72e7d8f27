/*
 * These tests pin the integer geometry of the effects that uncover a picture in rectangles.
 * RectEffectPieces is called directly, without a canvas, and its pieces are compared by index, by
 * count and by the columns they reach together. CoveredColumns gathers the pieces of steps 1 to N
 * and Uncovered turns the gaps into a list of columns, so the gaps that rounding leaves at the
 * edges are part of the expected results. The order of the pieces within a step matters too,
 * because the small-picture cases address them by index.
 */
#include "effects/effect_table.h"
#include "effects/rect_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "printers.h"

namespace glimm {
namespace {

// The picture columns (or rows) that one effect's pieces cover over steps 1 to N, clipped to the
// picture.
std::vector<bool> CoveredColumns(int effect, int frames, int width, int height) {
  // A column counts as covered once a piece touches any picture row in it, so a single strip
  // across the full width marks every column. Effect 6 therefore has no gaps here, whatever its
  // vertical strips miss.
  std::vector<bool> covered(static_cast<size_t>(width), false);
  // Steps start at 1 because step 0 yields no pieces. Pieces may reach beyond the picture, so x is
  // clamped before it indexes the vector.
  for (int step = 1; step <= frames; ++step)
    for (const Rect& r : RectEffectPieces(effect, step, frames, width, height))
      for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x)
        if (r.bottom > 0 && r.top < height) covered[static_cast<size_t>(x)] = true;
  return covered;
}

// The indices come out in ascending order, so they can be compared directly with the sorted lists
// in the tests.
std::vector<int> Uncovered(const std::vector<bool>& covered) {
  std::vector<int> out;
  for (size_t i = 0; i < covered.size(); ++i)
    if (!covered[i]) out.push_back(static_cast<int>(i));
  return out;
}

struct PieceCase {
  const char* what;
  int effect, step, frames, width, height;
  size_t index;  // which piece of the step
  Rect piece;
};

// Most cases follow from the centre (100, 50) and the values named above each group. Effect 4
// moves 25 columns per step and 2 per strip: the right strip of step 4 starts at 100 + 3 * 25 =
// 175, and the left strip i = 19 of step 1 at 100 - 19 * 2 = 62. Right and left alternate, so that
// strip has index 2 * 19 + 1 = 39. Effect 2's band starts at (4 - 1) * 2 = 6 in step 4, past the
// next band's start at 5.
TEST(RectEffectsTest, PiecesOfTheSmallPicture) {
  const PieceCase cases[] = {
      // Effect 2: e = 5, g = 2.
      {"lines step 1 first band", 2, 1, 4, 200, 100, 0, {0, 0, 200, 2}},
      {"lines step 1 second band", 2, 1, 4, 200, 100, 1, {0, 5, 200, 7}},
      {"lines step 1 last band", 2, 1, 4, 200, 100, 19, {0, 95, 200, 97}},
      {"lines step 3 first band", 2, 3, 4, 200, 100, 0, {0, 4, 200, 6}},
      {"lines step 3 second band", 2, 3, 4, 200, 100, 1, {0, 9, 200, 11}},
      {"lines step 4 reaches the next band", 2, 4, 4, 200, 100, 0, {0, 6, 200, 8}},
      // Effect 3: s = 10, q = 3; the first left piece equals the first right piece.
      {"stripes step 1 right k0", 3, 1, 4, 200, 100, 0, {100, 0, 103, 100}},
      {"stripes step 1 left k0", 3, 1, 4, 200, 100, 1, {100, 0, 103, 100}},
      {"stripes step 1 right k1", 3, 1, 4, 200, 100, 2, {110, 0, 113, 100}},
      {"stripes step 1 left k1", 3, 1, 4, 200, 100, 3, {90, 0, 93, 100}},
      {"stripes step 2 right k0", 3, 2, 4, 200, 100, 0, {103, 0, 106, 100}},
      {"stripes step 2 left k0", 3, 2, 4, 200, 100, 1, {97, 0, 100, 100}},
      // Effect 4: g = 25, v = 2.
      {"centre columns step 4 right", 4, 4, 4, 200, 100, 0, {175, 0, 177, 100}},
      {"centre columns step 4 left", 4, 4, 4, 200, 100, 1, {25, 0, 27, 100}},
      {"centre columns step 1 i19 left", 4, 1, 4, 200, 100, 39, {62, 0, 64, 100}},
      // Effect 5: g = 13, v = 1.
      {"centre rows step 4 lower", 5, 4, 4, 200, 100, 0, {0, 89, 200, 90}},
      {"centre rows step 4 upper", 5, 4, 4, 200, 100, 1, {0, 11, 200, 12}},
      // Effect 6: right, left, lower, upper strips of i = 0 first.
      {"four ways step 1 right", 6, 1, 4, 200, 100, 0, {100, 0, 102, 100}},
      {"four ways step 1 left", 6, 1, 4, 200, 100, 1, {100, 0, 102, 100}},
      {"four ways step 1 lower", 6, 1, 4, 200, 100, 2, {0, 50, 200, 51}},
      {"four ways step 1 upper", 6, 1, 4, 200, 100, 3, {0, 50, 200, 51}},
      {"four ways step 2 i1 right", 6, 2, 4, 200, 100, 4, {127, 0, 129, 100}},
      {"four ways step 2 i1 upper", 6, 2, 4, 200, 100, 7, {0, 36, 200, 37}},
      // Effect 8: gW = 5, gH = 3, sW = 2, sH = 1; ring 1 of step 1.
      {"rings step 1 ring 1 top", 8, 1, 4, 200, 100, 4, {95, 47, 106, 48}},
      {"rings step 1 ring 1 right", 8, 1, 4, 200, 100, 5, {103, 47, 105, 54}},
      {"rings step 1 ring 1 bottom", 8, 1, 4, 200, 100, 6, {95, 52, 106, 53}},
      {"rings step 1 ring 1 left", 8, 1, 4, 200, 100, 7, {95, 47, 97, 54}},
      {"rings step 1 ring 0 right starts left of the centre", 8, 1, 4, 200, 100, 1, {98, 50, 100, 51}},
      // Odd sizes: cx is the column right of the middle one.
      {"odd width centre columns", 4, 1, 2, 201, 101, 0, {101, 0, 104, 101}},
      {"odd height centre rows", 5, 1, 2, 201, 101, 1, {0, 51, 201, 53}},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Rect> pieces = RectEffectPieces(c.effect, c.step, c.frames, c.width, c.height);
    // The assertion leaves the test before a list that is too short can be indexed past its end.
    ASSERT_LT(c.index, pieces.size());
    EXPECT_EQ(pieces[c.index], c.piece);
  }
}

// A step's list has a fixed make-up: 20 bands for effect 2, 20 pairs for effects 3 to 5, and 20
// groups of four for effects 6 and 8. Effects 1, 7 and 9 must give an empty list, not an error,
// when asked for rectangles.
TEST(RectEffectsTest, PieceCountsPerStep) {
  const struct {
    int effect;
    size_t count;
  } cases[] = {{2, 20}, {3, 40}, {4, 40}, {5, 40}, {6, 80}, {8, 80}, {1, 0}, {7, 0}, {9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    EXPECT_EQ(RectEffectPieces(c.effect, 2, 4, 200, 100).size(), c.count);
  }
}

// The gaps sit only at the left edge because a strip is placed by its left column on both sides of
// the centre. At 1920 columns and 24 steps, with 40 columns per step and 2 per strip, the last
// left strip starts at 960 - 23 * 40 - 19 * 2 = 2 and leaves columns 0 and 1, while its right
// counterpart covers 1918 and 1919. With 200 columns and 4 steps the same sum is 100 - 75 - 38 =
// -13, so nothing is left.
TEST(RectEffectsTest, ColumnsThatThePiecesNeverReach) {
  const struct {
    const char* what;
    int effect, frames, width, height;
    std::vector<int> uncovered;
  } cases[] = {
      {"centre columns 1920 N 24", 4, 24, 1920, 1080, {0, 1}},
      {"centre columns 200 N 5", 4, 5, 200, 100, {0}},
      {"centre columns 200 N 4", 4, 4, 200, 100, {}},
      {"four ways 1920 N 24 (rows cover everything)", 6, 24, 1920, 1080, {}},
      {"stripes 200 N 4", 3, 4, 200, 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Uncovered(CoveredColumns(c.effect, c.frames, c.width, c.height)), c.uncovered);
  }
}

// With only two steps the strips are 24 columns wide and a step moves 480, so the last left strip
// starts at 960 - 480 - 19 * 24 = 24.
TEST(RectEffectsTest, TwoStepsOfCentreColumnsLeaveTwentyFourColumns) {
  std::vector<int> expected;
  for (int x = 0; x < 24; ++x) expected.push_back(x);
  EXPECT_EQ(Uncovered(CoveredColumns(4, 2, 1920, 1080)), expected);
}

TEST(RectEffectsTest, RingsStopShortOfTheEdgesOfAFullHdPicture) {
  // Along the centre row only the left and right bands pass; the outermost ring's box ends at
  // columns 2 and 1918, and its right band one column before that.
  const int w = 1920, h = 1080, n = 24, row = 540;
  // CoveredColumns would not do here, since it also counts the top and bottom bands, which run one
  // column further right than the right band: in the small picture, ring 1's top ends at 106 and
  // its right band at 105.
  std::vector<bool> covered(static_cast<size_t>(w), false);
  for (int step = 1; step <= n; ++step)
    for (const Rect& r : RectEffectPieces(8, step, n, w, h))
      if (r.top <= row && row < r.bottom)
        for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x)
          covered[static_cast<size_t>(x)] = true;
  EXPECT_EQ(Uncovered(covered), (std::vector<int>{0, 1, 1918, 1919}));
}

// The largest sizes and step counts would expose an overflow as a rectangle with swapped edges or
// one far from the picture. Sizes of 0 are accepted input here, and only the order and rough
// position of the pieces is required.
TEST(RectEffectsTest, ExtremeSizesAndStepCountsStayOrdered) {
  const struct {
    int frames, width, height;
  } cases[] = {{10000, 65535, 65535}, {2, 65535, 65535}, {1, 65535, 1}, {10000, 0, 0}, {10000, 1, 65535}};
  for (const auto& c : cases) {
    for (int effect : {2, 3, 4, 5, 6, 8}) {
      // First, middle and last step; for N = 1 all three are step 1, and for N = 2 the last two
      // coincide.
      for (int step : {1, c.frames / 2 + 1, c.frames}) {
        SCOPED_TRACE(testing::Message() << "effect " << effect << " step " << step << " N " << c.frames << " "
                                        << c.width << "x" << c.height);
        for (const Rect& r : RectEffectPieces(effect, step, c.frames, c.width, c.height)) {
          ASSERT_LE(r.left, r.right);
          ASSERT_LE(r.top, r.bottom);
          // The limits are loose on purpose of the geometry: pieces may lie partly or wholly
          // outside the picture, as effect 4's strip at column -13 does for 200 columns and 4
          // steps.
          ASSERT_GT(r.right, -2 * 65535);
          ASSERT_LT(r.left, 3 * 65535);
        }
      }
    }
  }
}

// Step 0, a step count of 0 and a negative width each give an empty list, so a caller can loop
// over the result without checking its arguments first.
TEST(RectEffectsTest, NoPiecesOutsideTheDrawingSteps) {
  EXPECT_TRUE(RectEffectPieces(2, 0, 4, 200, 100).empty());
  EXPECT_TRUE(RectEffectPieces(2, 1, 0, 200, 100).empty());
  EXPECT_TRUE(RectEffectPieces(4, 1, 4, -5, 100).empty());
}

}  // namespace
}  // namespace glimm
