// The reveal geometries over random picture sizes (1 to 65535 each way), step counts (2 to
// 10000) and steps, run under UndefinedBehaviorSanitizer: no signed overflow anywhere, the
// number of pieces each effect draws per step, every piece non-empty, and every piece and shape
// inside the envelope that its effect's formula can reach over all N steps.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/canvas.h"
#include "core/random.h"
#include "effects/effect_table.h"
#include "effects/rect_effects.h"
#include "effects/shape_effects.h"
#include "effects/small_squares.h"
#include "fuzz_support.h"

namespace {

using glimm::Point;
using glimm::Rect;
using glimm::Shape;

// A Rect's right and bottom edges are tested as positions themselves, so a box of 0 to w holds the
// full-width rectangle whose right is w.
struct Box {  // inclusive bounds in 64 bits
  int64_t left, top, right, bottom;
  bool Holds(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool Holds(const Rect& r) const { return Holds(r.left, r.top) && Holds(r.right, r.bottom); }
};

// The checks rely on w and h being at least 1 and n at least 2. Up divides by n rounding up, so n
// * Up(a) is never below a and can pass it by up to n - 1: for a = 65535 and n = 10000 it gives 7,
// and all steps together reach 70000. Envelopes can therefore extend well outside the picture.
struct Params {
  int64_t w, h, n;
  int64_t Up(int64_t a) const { return (a + n - 1) / n; }
  int64_t Cx() const { return (w + 1) / 2; }
  int64_t Cy() const { return (h + 1) / 2; }
};

// Columns (or rows) reached by effect 4's strips around `centre`: N - 1 blocks of g, then up to
// twenty strips of v, on both sides.
Box CentreSpan(const Params& p, int64_t centre, bool horizontal, int64_t otherExtent) {
  // With centre 500 and n = 10, g is 50 and v is 3, so the span runs from 500 - 450 - 57 = -7 to
  // 500 + 450 + 60 = 1010. The high side allows one strip width v more than the low side.
  const int64_t g = p.Up(centre), v = (g + 19) / 20;
  const int64_t lo = centre - (p.n - 1) * g - 19 * v, hi = centre + (p.n - 1) * g + 20 * v;
  return horizontal ? Box{lo, 0, hi, otherExtent} : Box{0, lo, otherExtent, hi};
}

// The result also covers corners that neither box reaches, so the test for effect 6 is looser than
// testing each strip against its own span.
Box Union(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

struct RectEffect {
  int effect;
  size_t pieces;
};

Box RectEnvelope(int effect, const Params& p) {
  const int64_t cx = p.Cx(), cy = p.Cy();
  switch (effect) {
    case 2: {
      // For h = 100 and n = 10, e is 5 and g is 1. The last of twenty bands starts at 95 and may
      // reach 105, which is below the picture.
      const int64_t e = (p.h + 19) / 20, g = p.Up(e);
      return {0, 0, p.w, 19 * e + p.n * g};
    }
    case 3: {
      const int64_t s = (cx + 9) / 10, q = p.Up(s);
      return {cx - 19 * s - (p.n - 1) * q, 0, cx + 19 * s + p.n * q, p.h};
    }
    case 4:
      return CentreSpan(p, cx, true, p.h);
    case 5:
      return CentreSpan(p, cy, false, p.w);
    case 6:
      return Union(CentreSpan(p, cx, true, p.h), CentreSpan(p, cy, false, p.w));
    // Any number without a case of its own lands here, so an effect added to the table in
    // CheckRectEffects needs a case, or it is measured with effect 8's formula.
    default: {  // 8
      const int64_t gW = (cx + 19) / 20, gH = (cy + 19) / 20;
      const int64_t dx = 19 * gW + (p.n - 1) * p.Up(gW), dy = 19 * gH + (p.n - 1) * p.Up(gH);
      return {cx - dx, cy - dy, cx + dx + 1, cy + dy + 1};
    }
  }
}

Box ShapeEnvelope(int effect, const Params& p) {
  const int64_t cx = p.Cx(), cy = p.Cy();
  switch (effect) {
    case 9: {
      // The fraction is dropped from each step's growth before multiplying by n. If Up(cx) is 7,
      // rx is 9 rather than 9.94, and ten steps reach 90, not 99.
      const int64_t rx = static_cast<int64_t>(p.Up(cx) * 1.42), ry = static_cast<int64_t>(p.Up(cy) * 1.42);
      return {cx - p.n * rx, cy - p.n * ry, cx + p.n * rx, cy + p.n * ry};
    }
    case 10: {
      const int64_t f = p.Up(2 * cx), e = p.Up(2 * cy);
      return {cx - p.n * f, cy - p.n * e, cx + p.n * f, cy + p.n * e};
    }
    case 11: {
      // reach is at least w and n * g at least h, so this envelope contains the whole picture.
      // CheckShapeEffects depends on that, because it tests the source rectangle against the same
      // box. With w = 100 and n = 30, reach is 120 and the left bound is -20.
      const int64_t g = p.Up(p.h), reach = p.n * p.Up(p.w);
      return {std::min<int64_t>(0, p.w - reach), cy - p.n * g, std::max(p.w, reach), cy + p.n * g};
    }
    case 12: {
      const int64_t f = p.Up(p.w), reach = p.n * p.Up(p.h);
      return {cx - p.n * f, std::min<int64_t>(0, p.h - reach), cx + p.n * f, std::max(p.h, reach)};
    }
    default: {  // 13
      const int64_t gx = p.n * p.Up(cx), gy = p.n * p.Up(cy);
      return {std::min<int64_t>(0, cx - gx), std::min<int64_t>(0, cy - gy), std::max(p.w, cx + gx),
              std::max(p.h, cy + gy)};
    }
  }
}

void CheckRectEffects(const Params& p, int step) {
  // Effect 6 combines the strips of effects 4 and 5, hence 40 + 40 pieces. The counts hold at
  // every step, including the first and last.
  static const RectEffect kEffects[] = {{2, 20}, {3, 40}, {4, 40}, {5, 40}, {6, 80}, {8, 80}};
  for (const RectEffect& e : kEffects) {
    const Box envelope = RectEnvelope(e.effect, p);
    const auto pieces = glimm::RectEffectPieces(e.effect, step, static_cast<int>(p.n), static_cast<int>(p.w),
                                                static_cast<int>(p.h));
    FUZZ_CHECK(pieces.size() == e.pieces);
    for (const Rect& r : pieces) {
      FUZZ_CHECK(!r.IsEmpty());
      FUZZ_CHECK(envelope.Holds(r));
    }
  }
}

// An ellipse is described by its box alone and must carry no points. Other shapes are judged by
// their three or four corners, and their box is not looked at.
void CheckShape(const Shape& s, const Box& envelope) {
  if (s.kind == Shape::Kind::Ellipse) {
    FUZZ_CHECK(s.points.empty());
    FUZZ_CHECK(!s.box.IsEmpty() && envelope.Holds(s.box));
    return;
  }
  FUZZ_CHECK(s.points.size() == 3 || s.points.size() == 4);
  for (const Point& pt : s.points) FUZZ_CHECK(envelope.Holds(pt.x, pt.y));
}

void CheckShapeEffects(const Params& p, int step) {
  static const struct {
    int effect;
    size_t copies;
    bool xorOnFirstStep;
  } kEffects[] = {{9, 1, false}, {10, 1, false}, {11, 2, false}, {12, 2, false}, {13, 4, true}};
  const Rect whole{0, 0, static_cast<int>(p.w), static_cast<int>(p.h)};
  for (const auto& e : kEffects) {
    const Box envelope = ShapeEnvelope(e.effect, p);
    const auto copies = glimm::ShapeEffectCopies(e.effect, step, static_cast<int>(p.n), static_cast<int>(p.w),
                                                 static_cast<int>(p.h));
    FUZZ_CHECK(copies.size() == e.copies);
    for (const auto& copy : copies) {
      CheckShape(copy.region.shape, envelope);
      // A second shape to combine with is required from step 2 on. Effect 13 must have one at step
      // 1 too, and the other effects must not.
      FUZZ_CHECK(copy.region.xorWith.has_value() == (step >= 2 || e.xorOnFirstStep));
      if (copy.region.xorWith) {
        FUZZ_CHECK(copy.region.xorWith->kind == copy.region.shape.kind);
        CheckShape(*copy.region.xorWith, envelope);
      }
      FUZZ_CHECK(!copy.source.IsEmpty() && envelope.Holds(copy.source));
      if (e.effect >= 11) FUZZ_CHECK(copy.source == whole);
    }
  }
}

// Effect 1 on pictures small enough to draw out: every cell exactly once by step N, each piece a
// 5 x 5 cell of the grid.
void CheckSmallSquares(const Params& p, uint32_t seed) {
  glimm::SmallSquares squares;
  squares.Begin(static_cast<int>(p.w), static_cast<int>(p.h), static_cast<int>(p.n));
  FUZZ_CHECK(squares.Columns() == (p.w + 4) / 5 && squares.Rows() == (p.h + 4) / 5);
  FUZZ_CHECK(squares.Cells() == squares.Columns() * squares.Rows());
  // This makes N calls enough to draw every cell. The product is widened to 64 bits before
  // multiplying.
  FUZZ_CHECK(int64_t{squares.PerStep()} * p.n >= squares.Cells());
  glimm::Random random(seed);
  std::vector<uint8_t> seen(static_cast<size_t>(squares.Cells()), 0);
  for (int64_t c = 1; c <= p.n && squares.Drawn() < squares.Cells(); ++c) {
    for (const Rect& r : squares.NextPieces(random)) {
      FUZZ_CHECK(r.Width() == 5 && r.Height() == 5 && r.left % 5 == 0 && r.top % 5 == 0);
      // Cells may hang over the picture's edge: a width of 7 gives two columns, the second
      // covering 5 to 9. The bound is therefore the grid, not the picture, and it keeps the index
      // into seen below in range.
      FUZZ_CHECK(r.left >= 0 && r.top >= 0 && r.left < 5 * squares.Columns() && r.top < 5 * squares.Rows());
      uint8_t& mark = seen[static_cast<size_t>(r.top / 5 * squares.Columns() + r.left / 5)];
      FUZZ_CHECK(mark == 0);
      mark = 1;
    }
  }
  // The loop also ends after N calls, so this fails if cells are still left by then.
  FUZZ_CHECK(squares.Drawn() == squares.Cells());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  glimm::fuzz::Input in(data, size);
  // Half of the inputs take the extremes often: 1, 2, 65534 and 65535 each way.
  auto extent = [&in] {
    const uint8_t pick = in.Byte();
    static const int64_t kEdges[] = {1, 2, 65534, 65535};
    // Byte values below 32, an eighth of them, pick an edge. For example, 6 gives 6 % 4 = 2 and so
    // 65534.
    return pick < 32 ? kEdges[pick % 4] : in.Between(1, 65535);
  };
  Params p;
  p.w = extent();
  p.h = extent();
  p.n = in.Byte() < 32 ? (in.Flag() ? 2 : 10000) : in.Between(2, 10000);
  const int chosen = static_cast<int>(in.Between(1, p.n));
  // Steps 1 and 2 lie on either side of the change in xorWith, and step N reaches furthest. n is
  // at least 2, so step 2 always exists.
  for (int step : {1, 2, chosen, static_cast<int>(p.n)}) {
    CheckRectEffects(p, step);
    CheckShapeEffects(p, step);
  }
  // The limit keeps the grid and its marks small. The product can exceed 32 bits, at 65535 each
  // way, so it relies on the 64-bit fields.
  if (p.w * p.h <= 50000) CheckSmallSquares(p, in.U32());
  return 0;
}
