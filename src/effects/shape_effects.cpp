/*
 * Describes each step of five reveals as clip regions through which the picture is copied. The
 * geometry functions work out a movement per step, wrap the outline of step k in a lambda and let
 * Band pair it with the outline of step k - 1, so that a step draws just the strip that changed.
 * Outlines depend on k alone, not on earlier calls. OffsetRegion moves a finished region to its
 * place on the screen.
 */
#include "effects/shape_effects.h"

#include <cstdint>
#include <functional>

#include "effects/reveal_math.h"

namespace glimm {

using reveal::Centre;
using reveal::MakePoint;
using reveal::MakeRect;
using reveal::Up;
using reveal::ValidReveal;

namespace {

Shape Ellipse(const Rect& box) { return Shape{Shape::Kind::Ellipse, box, {}}; }

Shape Polygon(std::vector<Point> points) { return Shape{Shape::Kind::Polygon, {}, std::move(points)}; }

// The shape of step k, for k = 0 .. N.
using ShapeAt = std::function<Shape(int64_t k)>;

// The band between the shapes of this step and the previous one; on the first step of effects
// that start from nothing, the whole shape.
MaskedCopy Band(const ShapeAt& shape, int step, bool xorOnFirstStep, const Rect& source) {
  MaskedCopy copy{ClipRegion{shape(step), std::nullopt}, source};
  // Xor keeps what lies in exactly one of the two shapes, so it yields the band both where the
  // shape grows with k and where it shrinks, as in CentreToEdgesCopies.
  if (step >= 2 || xorOnFirstStep) copy.region.xorWith = shape(step - 1);
  return copy;
}

Rect WholePicture(int width, int height) { return {0, 0, width, height}; }

}  // namespace

std::vector<MaskedCopy> EllipseCopies(int step, int frames, int width, int height) {
  if (!ValidReveal(step, frames, width, height)) return {};
  const int64_t cx = Centre(width), cy = Centre(height);
  // The growth is cut to whole pixels before k multiplies it, so every step widens the box
  // equally: for width 800 and 10 frames, 40 * 1.42 = 56.8 becomes 56, and step 3 spans 400 - 168
  // to 400 + 168.
  const auto rx = static_cast<int64_t>(static_cast<double>(Up(cx, frames)) * 1.42);
  const auto ry = static_cast<int64_t>(static_cast<double>(Up(cy, frames)) * 1.42);
  auto box = [&](int64_t k) { return MakeRect(cx - k * rx, cy - k * ry, cx + k * rx, cy + k * ry); };
  return {Band([&](int64_t k) { return Ellipse(box(k)); }, step, false, box(step))};
}

std::vector<MaskedCopy> DiamondCopies(int step, int frames, int width, int height) {
  if (!ValidReveal(step, frames, width, height)) return {};
  const int64_t cx = Centre(width), cy = Centre(height);
  // The half diagonals must grow to twice the half size for the last diamond to reach the corners:
  // at 800 x 600 they end at 800 and 600, and a corner 400 and 300 away lies on the edge, as
  // 400/800 + 300/600 = 1.
  const int64_t f = Up(2 * cx, frames), e = Up(2 * cy, frames);
  auto diamond = [&](int64_t k) {
    return Polygon({MakePoint(cx - k * f, cy), MakePoint(cx, cy - k * e), MakePoint(cx + k * f, cy),
                    MakePoint(cx, cy + k * e)});
  };
  const int64_t c = step;
  return {Band(diamond, step, false, MakeRect(cx - c * f, cy - c * e, cx + c * f, cy + c * e))};
}

std::vector<MaskedCopy> SidesToCentreCopies(int step, int frames, int width, int height) {
  if (!ValidReveal(step, frames, width, height)) return {};
  const int64_t w = width, h = height, cy = Centre(height);
  // In the last step each tip reaches the opposite side. At 100 x 60 with 10 frames p is 10 and g
  // is 6; the triangles then both span the full 60 rows at x = 50, so together they cover the
  // picture.
  const int64_t g = Up(h, frames), p = Up(w, frames);
  auto right = [&](int64_t k) {
    return Polygon({MakePoint(w, cy - k * g), MakePoint(w - k * p, cy), MakePoint(w, cy + k * g)});
  };
  auto left = [&](int64_t k) {
    return Polygon({MakePoint(0, cy - k * g), MakePoint(k * p, cy), MakePoint(0, cy + k * g)});
  };
  const Rect all = WholePicture(width, height);
  return {Band(right, step, false, all), Band(left, step, false, all)};
}

std::vector<MaskedCopy> TopBottomToCentreCopies(int step, int frames, int width, int height) {
  if (!ValidReveal(step, frames, width, height)) return {};
  const int64_t w = width, h = height, cx = Centre(width);
  // Turned a quarter from SidesToCentreCopies: the tips move by e along the height while the bases
  // widen by f on each side of cx.
  const int64_t e = Up(h, frames), f = Up(w, frames);
  auto bottom = [&](int64_t k) {
    return Polygon({MakePoint(cx - k * f, h), MakePoint(cx, h - k * e), MakePoint(cx + k * f, h)});
  };
  auto top = [&](int64_t k) {
    return Polygon({MakePoint(cx - k * f, 0), MakePoint(cx, k * e), MakePoint(cx + k * f, 0)});
  };
  const Rect all = WholePicture(width, height);
  return {Band(bottom, step, false, all), Band(top, step, false, all)};
}

std::vector<MaskedCopy> CentreToEdgesCopies(int step, int frames, int width, int height) {
  if (!ValidReveal(step, frames, width, height)) return {};
  const int64_t w = width, h = height, cx = Centre(width), cy = Centre(height);
  // Here the bases stay fixed and only the tips move outwards, so the triangles shrink: at width
  // 100 with 10 frames the right tip goes from 50 to 55 in step 1, and the area between is drawn.
  const int64_t g = Up(cx, frames), e = Up(cy, frames);
  auto right = [&](int64_t k) {
    return Polygon({MakePoint(w, 0), MakePoint(cx + k * g, cy), MakePoint(w, h)});
  };
  auto left = [&](int64_t k) {
    return Polygon({MakePoint(0, 0), MakePoint(cx - k * g, cy), MakePoint(0, h)});
  };
  auto bottom = [&](int64_t k) {
    return Polygon({MakePoint(0, h), MakePoint(cx, cy + k * e), MakePoint(w, h)});
  };
  auto top = [&](int64_t k) {
    return Polygon({MakePoint(0, 0), MakePoint(cx, cy - k * e), MakePoint(w, 0)});
  };
  // Every step, the first included, draws a chevron: the triangle of the previous step (on step 1
  // the one with its point at the centre) is cut out of this step's triangle.
  const Rect all = WholePicture(width, height);
  return {Band(right, step, true, all), Band(left, step, true, all), Band(bottom, step, true, all),
          Band(top, step, true, all)};
}

namespace {

Shape OffsetShape(Shape shape, int dx, int dy) {
  if (shape.kind == Shape::Kind::Ellipse) {
    const Rect& b = shape.box;
    // The sums are 64-bit so that MakeRect can clamp them instead of an int overflowing.
    shape.box =
        MakeRect(int64_t{b.left} + dx, int64_t{b.top} + dy, int64_t{b.right} + dx, int64_t{b.bottom} + dy);
  }
  for (Point& p : shape.points) p = MakePoint(int64_t{p.x} + dx, int64_t{p.y} + dy);
  return shape;
}

}  // namespace

ClipRegion OffsetRegion(const ClipRegion& region, int dx, int dy) {
  ClipRegion moved{OffsetShape(region.shape, dx, dy), std::nullopt};
  // Both shapes have to move by the same amount, or the band between them would change its form.
  if (region.xorWith) moved.xorWith = OffsetShape(*region.xorWith, dx, dy);
  return moved;
}

}  // namespace glimm
