/*
 * Pins down which input ends the show: mouse movement past a small count, a character key or a
 * mouse button, where the two constructor switches take away the first two.
 */
#include "shell/exit_rules.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(ExitRulesTest, TheEleventhMouseMoveEndsTheShow) {
  ExitRules rules(false, false);
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(rules.OnMouseMove());
  }
  EXPECT_TRUE(rules.OnMouseMove());
  EXPECT_TRUE(rules.OnMouseMove());  // and every later one
}

TEST(ExitRulesTest, SwitchesTurnOffMovementAndKeysButNeverButtons) {
  struct Case {
    bool mouseOff, keyOff;
    bool moveEnds, keyEnds;
  } cases[] = {{false, false, true, true},
               {true, false, false, true},
               {false, true, true, false},
               {true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouseOff << c.keyOff);
    ExitRules rules(c.mouseOff, c.keyOff);
    bool ended = false;
    // The call stands left of || so that it still runs once ended is true; 1000 moves go far
    // beyond the ten that are tolerated.
    for (int i = 0; i < 1000; ++i) ended = rules.OnMouseMove() || ended;
    EXPECT_EQ(ended, c.moveEnds);
    EXPECT_EQ(rules.OnCharacterKey(), c.keyEnds);
    EXPECT_TRUE(rules.OnMouseButton());
  }
}

}  // namespace
}  // namespace glimm
