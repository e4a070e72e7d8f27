/*
 * These tests pin the shapes through which the masked effects copy the picture. ShapeEffectCopies
 * returns, for one step, copies that each pair a clip region with a source rectangle; the region
 * holds the step's shape and, optionally, the previous one to combine by exclusive or. As one of
 * the two shapes lies inside the other, that leaves just the area between them. OffsetRegion then
 * moves such a region to where the picture lies.
 */
#include "effects/effect_table.h"
#include "effects/shape_effects.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "printers.h"

namespace glimm {
namespace {

Shape Ellipse(Rect box) { return Shape{Shape::Kind::Ellipse, box, {}}; }
Shape Poly(std::vector<Point> points) { return Shape{Shape::Kind::Polygon, {}, std::move(points)}; }

// An empty previous means that the whole shape is copied. The source is in picture coordinates and
// is not clipped to the picture, so it can start below zero.
struct CopyCase {
  const char* what;
  int effect, step, frames, width, height;
  size_t index;
  Shape shape;
  std::optional<Shape> previous;
  Rect source;
};

// Shapes scale with the step number. Effect 9's half-axes at step 4 are 4 * 35 = 140 and 4 * 18 =
// 72 around (100, 50), which gives the box -40, -22, 240, 122; the cut-out is the ellipse of step
// 3. Effect 13 works the other way: its triangles shrink towards the edges, the bottom point
// moving from 50 to 50 + 13 = 63 in step 1. It needs a previous triangle even then, namely the one
// that still reaches the centre.
TEST(ShapeEffectsTest, MaskedCopiesOfTheSmallPicture) {
  const Rect all{0, 0, 200, 100};
  const CopyCase cases[] = {
      // Effect 9: rx = 35, ry = 18.
      {"ellipse step 1 is whole",
       9,
       1,
       4,
       200,
       100,
       0,
       Ellipse({65, 32, 135, 68}),
       std::nullopt,
       {65, 32, 135, 68}},
      {"ellipse step 2 ring",
       9,
       2,
       4,
       200,
       100,
       0,
       Ellipse({30, 14, 170, 86}),
       Ellipse({65, 32, 135, 68}),
       {30, 14, 170, 86}},
      {"ellipse step 4 beyond the picture",
       9,
       4,
       4,
       200,
       100,
       0,
       Ellipse({-40, -22, 240, 122}),
       Ellipse({-5, -4, 205, 104}),
       {-40, -22, 240, 122}},
      // Effect 10: f = 50, e = 25.
      {"diamond step 1",
       10,
       1,
       4,
       200,
       100,
       0,
       Poly({{50, 50}, {100, 25}, {150, 50}, {100, 75}}),
       std::nullopt,
       {50, 25, 150, 75}},
      {"diamond step 2",
       10,
       2,
       4,
       200,
       100,
       0,
       Poly({{0, 50}, {100, 0}, {200, 50}, {100, 100}}),
       Poly({{50, 50}, {100, 25}, {150, 50}, {100, 75}}),
       {0, 0, 200, 100}},
      // Effect 11: g = 25, p = 50; right wedge first.
      {"sides step 1 right", 11, 1, 4, 200, 100, 0, Poly({{200, 25}, {150, 50}, {200, 75}}), std::nullopt,
       all},
      {"sides step 1 left", 11, 1, 4, 200, 100, 1, Poly({{0, 25}, {50, 50}, {0, 75}}), std::nullopt, all},
      {"sides step 4 right reaches the left edge", 11, 4, 4, 200, 100, 0,
       Poly({{200, -50}, {0, 50}, {200, 150}}), Poly({{200, -25}, {50, 50}, {200, 125}}), all},
      // Effect 12: e = 25, f = 50; bottom wedge first.
      {"top-bottom step 1 bottom", 12, 1, 4, 200, 100, 0, Poly({{50, 100}, {100, 75}, {150, 100}}),
       std::nullopt, all},
      {"top-bottom step 1 top", 12, 1, 4, 200, 100, 1, Poly({{50, 0}, {100, 25}, {150, 0}}), std::nullopt,
       all},
      // Effect 13: g = 25, e = 13; every step cuts out the previous triangle.
      {"centre-edges step 1 right", 13, 1, 4, 200, 100, 0, Poly({{200, 0}, {125, 50}, {200, 100}}),
       Poly({{200, 0}, {100, 50}, {200, 100}}), all},
      {"centre-edges step 1 left", 13, 1, 4, 200, 100, 1, Poly({{0, 0}, {75, 50}, {0, 100}}),
       Poly({{0, 0}, {100, 50}, {0, 100}}), all},
      {"centre-edges step 1 bottom", 13, 1, 4, 200, 100, 2, Poly({{0, 100}, {100, 63}, {200, 100}}),
       Poly({{0, 100}, {100, 50}, {200, 100}}), all},
      {"centre-edges step 1 top", 13, 1, 4, 200, 100, 3, Poly({{0, 0}, {100, 37}, {200, 0}}),
       Poly({{0, 0}, {100, 50}, {200, 0}}), all},
      {"centre-edges step 4 right point on the edge", 13, 4, 4, 200, 100, 0,
       Poly({{200, 0}, {200, 50}, {200, 100}}), Poly({{200, 0}, {175, 50}, {200, 100}}), all},
      {"centre-edges step 4 bottom point beyond it", 13, 4, 4, 200, 100, 2,
       Poly({{0, 100}, {100, 102}, {200, 100}}), Poly({{0, 100}, {100, 89}, {200, 100}}), all},
      // Effect 9 at 1920 x 1080, N = 24: rx = 56, ry = 32; the last ellipse has half-axes 1344 x 768.
      {"ellipse full hd last step",
       9,
       24,
       24,
       1920,
       1080,
       0,
       Ellipse({-384, -228, 2304, 1308}),
       Ellipse({-328, -196, 2248, 1276}),
       {-384, -228, 2304, 1308}},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MaskedCopy> copies = ShapeEffectCopies(c.effect, c.step, c.frames, c.width, c.height);
    // Stops the test before copies is indexed, as effects 11 to 13 are checked at indices above 0.
    ASSERT_LT(c.index, copies.size());
    EXPECT_EQ(copies[c.index].region.shape, c.shape);
    EXPECT_EQ(copies[c.index].region.xorWith, c.previous);
    EXPECT_EQ(copies[c.index].source, c.source);
  }
}

// One copy for the shapes around the centre, one per wedge for the others. Effect 8, which is made
// of rectangles, and effect 0 give no copies.
TEST(ShapeEffectsTest, CopiesPerStep) {
  const struct {
    int effect;
    size_t count;
  } cases[] = {{9, 1}, {10, 1}, {11, 2}, {12, 2}, {13, 4}, {8, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    EXPECT_EQ(ShapeEffectCopies(c.effect, 3, 4, 200, 100).size(), c.count);
  }
}

// Both shapes must move by the same offset, or the cut-out would no longer line up with its shape.
// The ellipse moves by its box and the polygon by its points: (5, 6) becomes (15, -14).
TEST(ShapeEffectsTest, RegionsMoveWithThePicture) {
  const ClipRegion region{Ellipse({1, 2, 3, 4}), Poly({{0, 0}, {5, 6}, {-7, 8}})};
  const ClipRegion moved = OffsetRegion(region, 10, -20);
  EXPECT_EQ(moved.shape, Ellipse({11, -18, 13, -16}));
  EXPECT_EQ(moved.xorWith, Poly({{10, -20}, {15, -14}, {3, -12}}));
}

TEST(ShapeEffectsTest, ExtremeSizesKeepShapesInRange) {
  for (int effect = 9; effect <= 13; ++effect) {
    for (int frames : {1, 2, 10000}) {
      SCOPED_TRACE(testing::Message() << "effect " << effect << " N " << frames);
      // The step passed is the last one, where the growing shapes are largest and rounding per
      // step has added up the most. Polygon points may lie outside the picture, so the limits are
      // about three times its size.
      for (const MaskedCopy& copy : ShapeEffectCopies(effect, frames, frames, 65535, 65535)) {
        EXPECT_LE(copy.source.left, copy.source.right);
        for (const Point& p : copy.region.shape.points) {
          EXPECT_GT(p.x, -200000);
          EXPECT_LT(p.y, 200000);
        }
      }
    }
  }
}

}  // namespace
}  // namespace glimm
