/*
 * Maps effect numbers to the kind of reveal and the function that computes its pieces. Lookups go
 * through FindEffect, which indexes the table directly, so compile-time checks hold the row count
 * and order. The two piece functions at the end forward to the row's function.
 */
#include "effects/effect_table.h"

#include "effects/rect_effects.h"

namespace glimm {

namespace {

// The unused function pointer stays null, which the lookups below test.
constexpr EffectInfo Rects(int number, RectPiecesFunction pieces) {
  return EffectInfo{number, EffectKind::Rectangles, pieces, nullptr};
}

constexpr EffectInfo Shapes(int number, ShapeCopiesFunction copies) {
  return EffectInfo{number, EffectKind::Shapes, nullptr, copies};
}

// Rows 1 and 7 name no piece function: the engine composes those kinds itself.
constexpr EffectInfo kEffects[] = {
    {1, EffectKind::SmallSquares},    Rects(2, HorizontalLinesPieces), Rects(3, VerticalLinesPieces),
    Rects(4, CentreHorizontalPieces), Rects(5, CentreVerticalPieces),  Rects(6, CentreFourWaysPieces),
    {7, EffectKind::Brighten},        Rects(8, SquareRingsPieces),     Shapes(9, EllipseCopies),
    Shapes(10, DiamondCopies),        Shapes(11, SidesToCentreCopies), Shapes(12, TopBottomToCentreCopies),
    Shapes(13, CentreToEdgesCopies),
};

static_assert(std::size(kEffects) == kEffectCount, "one row per effect");

constexpr bool RowsAreInOrder() {
  for (int i = 0; i < kEffectCount; ++i)
    if (kEffects[i].number != i + 1) return false;
  return true;
}
static_assert(RowsAreInOrder(), "row i is effect i + 1");

}  // namespace

std::span<const EffectInfo> Effects() { return kEffects; }

const EffectInfo* FindEffect(int number) {
  if (number < 1 || number > kEffectCount) return nullptr;
  // Effect 8 is row 7, SquareRingsPieces.
  return &kEffects[number - 1];
}

std::vector<Rect> RectEffectPieces(int effect, int step, int frames, int width, int height) {
  const EffectInfo* info = FindEffect(effect);
  // An unknown number or another kind gives no pieces: effect 9 is a shape, so its rectPieces is
  // null.
  if (!info || !info->rectPieces) return {};
  return info->rectPieces(step, frames, width, height);
}

std::vector<MaskedCopy> ShapeEffectCopies(int effect, int step, int frames, int width, int height) {
  const EffectInfo* info = FindEffect(effect);
  if (!info || !info->shapeCopies) return {};
  return info->shapeCopies(step, frames, width, height);
}

}  // namespace glimm
