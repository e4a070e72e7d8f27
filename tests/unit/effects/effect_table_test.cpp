#include "effects/effect_table.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

// A rectangle or shape effect without its geometry would draw nothing but its last whole copy;
// an effect of another kind with geometry would never have it used.
TEST(EffectTableTest, RectangleAndShapeEffectsNameTheirGeometryAndNoOthers) {
  ASSERT_EQ(Effects().size(), static_cast<size_t>(kEffectCount));
  for (const EffectInfo& effect : Effects()) {
    SCOPED_TRACE(effect.number);
    EXPECT_EQ(effect.kind == EffectKind::Rectangles, effect.rectPieces != nullptr);
    EXPECT_EQ(effect.kind == EffectKind::Shapes, effect.shapeCopies != nullptr);
    EXPECT_EQ(FindEffect(effect.number), &effect);
  }
  EXPECT_EQ(FindEffect(0), nullptr);
  EXPECT_EQ(FindEffect(kEffectCount + 1), nullptr);
}

}  // namespace
}  // namespace glimm
