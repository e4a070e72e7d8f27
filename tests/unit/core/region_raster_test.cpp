#include "core/region_raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace glimm {
namespace {

Shape Poly(std::vector<Point> points) { return {Shape::Kind::Polygon, {}, std::move(points)}; }
Shape Ellipse(Rect box) { return {Shape::Kind::Ellipse, box, {}}; }

// The region as rows of '#' (in) and '.' (out), one string per row of the window.
std::vector<std::string> Picture(const Region& region) {
  std::vector<std::string> rows;
  const Rect& w = region.Window();
  for (int y = w.top; y < w.bottom; ++y) {
    std::string row;
    for (int x = w.left; x < w.right; ++x) row += region.Contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct ShapeCase {
  const char* name;
  ClipRegion clip;
  Rect window;
  std::vector<std::string> expected;
};

TEST(RegionRasterTest, ShapesCoverTheExpectedPixels) {
  const ShapeCase cases[] = {
      {"rectangle polygon leaves out its right and bottom edges",
       {Poly({{1, 1}, {4, 1}, {4, 3}, {1, 3}}), {}},
       {0, 0, 5, 4},
       {".....", ".###.", ".###.", "....."}},
      {"triangle",
       {Poly({{0, 0}, {4, 0}, {0, 4}}), {}},
       {0, 0, 5, 5},
       {"####.", "###..", "##...", "#....", "....."}},
      {"diamond",
       {Poly({{2, 0}, {4, 2}, {2, 4}, {0, 2}}), {}},
       {0, 0, 5, 4},
       {".....", ".##..", "####.", ".##.."}},  // the top corner touches no integer point
      {"alternate rule leaves a hole where the polygon overlaps itself",
       {Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}), {}},
       {0, 0, 4, 4},
       {"####", "#..#", "#..#", "####"}},
      {"ellipse in a square", {Ellipse({0, 0, 4, 4}), {}}, {0, 0, 4, 4}, {".##.", "####", "####", ".##."}},
      {"wide ellipse", {Ellipse({0, 0, 5, 3}), {}}, {0, 0, 6, 3}, {".###..", "#####.", ".###.."}},
      {"ellipse given with swapped corners",
       {Ellipse({4, 4, 0, 0}), {}},
       {0, 0, 4, 4},
       {".##.", "####", "####", ".##."}},
      {"empty ellipse", {Ellipse({2, 2, 2, 5}), {}}, {0, 0, 3, 3}, {"...", "...", "..."}},
      {"polygon of two points", {Poly({{0, 0}, {3, 3}}), {}}, {0, 0, 3, 3}, {"...", "...", "..."}},
      {"exclusive or of nested squares is a frame",
       {Poly({{0, 0}, {6, 0}, {6, 4}, {0, 4}}), Poly({{2, 1}, {4, 1}, {4, 3}, {2, 3}})},
       {0, 0, 6, 4},
       {"######", "##..##", "##..##", "######"}},
      {"exclusive or of overlapping squares",
       {Poly({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), Poly({{2, 1}, {6, 1}, {6, 3}, {2, 3}})},
       {0, 0, 6, 3},
       {"####..", "##..##", "..####"}},
      {"exclusive or of an ellipse with itself is empty",
       {Ellipse({0, 0, 4, 4}), Ellipse({0, 0, 4, 4})},
       {0, 0, 4, 4},
       {"....", "....", "....", "...."}},
      {"window offset from the origin",
       {Poly({{1, 1}, {4, 1}, {4, 3}, {1, 3}}), {}},
       {2, 2, 5, 4},
       {"##.", "..."}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Picture(Region::FromClip(c.clip, c.window)), c.expected);
  }
}

TEST(RegionRasterTest, RowSpansAreSortedAndDisjoint) {
  Region r = Region::FromClip(
      {Poly({{0, 0}, {6, 0}, {6, 4}, {0, 4}}), Poly({{2, 1}, {4, 1}, {4, 3}, {2, 3}})}, {0, 0, 6, 4});
  EXPECT_EQ(r.RowSpans(0), (std::vector<Span>{{0, 6}}));
  EXPECT_EQ(r.RowSpans(1), (std::vector<Span>{{0, 2}, {4, 6}}));
  EXPECT_TRUE(r.RowSpans(4).empty());
  EXPECT_TRUE(r.RowSpans(-1).empty());
  EXPECT_FALSE(r.IsEmpty());
}

TEST(RegionRasterTest, ShapesFarLargerThanTheWindowStayInsideIt) {
  const Rect window{0, 0, 200, 100};
  struct Case {
    const char* name;
    ClipRegion clip;
    Rect probe;  // every pixel of the probe should be in (or out, below)
    bool in;
  } cases[] = {
      {"ellipse with half-axes 100000 round the picture",
       {Ellipse({-99900, -99950, 100100, 100050}), {}},
       window,
       true},
      {"ellipse touching the window's left edge from far right",
       {Ellipse({0, -100000, 200000, 100000}), {}},
       {0, 0, 200, 100},
       true},
      {"ellipse far away", {Ellipse({-300000, -300000, -100000, -100000}), {}}, window, false},
      {"polygon near the integer limits",
       {Poly({{INT_MIN / 2, INT_MIN / 2},
              {INT_MAX / 2, INT_MIN / 2},
              {INT_MAX / 2, INT_MAX / 2},
              {INT_MIN / 2, INT_MAX / 2}}),
        {}},
       window,
       true},
      {"wedge whose point lies far outside",
       {Poly({{200, -100000}, {-100000, 50}, {200, 100100}}), {}},
       {100, 0, 200, 100},
       true},
      {"ring between two huge ellipses leaves the inside out",
       {Ellipse({-200000, -200000, 200400, 200200}), Ellipse({-99900, -99950, 100100, 100050})},
       window,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Region r = Region::FromClip(c.clip, window);
    EXPECT_EQ(r.Window(), window);
    for (int y = c.probe.top; y < c.probe.bottom; ++y)
      for (int x = c.probe.left; x < c.probe.right; ++x)
        if (r.Contains(x, y) != c.in) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          return;
        }
  }
}

TEST(RegionRasterTest, TipOfAHugeEllipseIsNarrow) {
  // Centre (100000, 0), half-axes 100000: near the bottom tip only columns near x = 100000 are in.
  Region r = Region::FromShape(Ellipse({0, -100000, 200000, 100000}), {99000, 99990, 101000, 100010});
  std::vector<Span> last = r.RowSpans(99999);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_LT(last[0].left, 100000);
  EXPECT_GT(last[0].right, 100000);
  EXPECT_GT(last[0].left, 99000 + 500);  // a few hundred pixels wide, not the whole window
  EXPECT_TRUE(r.RowSpans(100000).empty());
}

}  // namespace
}  // namespace glimm
