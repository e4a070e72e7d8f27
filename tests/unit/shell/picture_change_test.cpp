#include "shell/picture_change.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

// The picture laid out anew for a changed screen goes on from the tick it had reached, once.
TEST(PictureChangeTest, APictureLaidOutAnewGoesOnFromTheTickItReachedOnce) {
  PictureChange change;
  EXPECT_FALSE(change.GoOn());
  change.LayOutAnew(5);
  EXPECT_TRUE(change.LaidOut());
  EXPECT_EQ(change.GoOn(), 5);
  EXPECT_FALSE(change.LaidOut());
  EXPECT_FALSE(change.GoOn());
  change.LayOutAnew(3);
  change.DropLayOut();
  EXPECT_FALSE(change.GoOn());
}

TEST(PictureChangeTest, AStepThatWaitedSaysSoUntilTheNextStepBegins) {
  PictureChange change;
  change.Wait();
  EXPECT_TRUE(change.Waited());
  change.BeginStep();
  EXPECT_FALSE(change.Waited());
}

class PictureChangeDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kChangeChecks) GTEST_SKIP() << "the moves are checked in the debug and test builds only";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A move the phase does not allow stops the program, naming the move.
TEST_F(PictureChangeDeathTest, AMoveThePhaseDoesNotAllowStopsTheProgram) {
  EXPECT_DEATH(
      {
        PictureChange change;
        change.Wait();
        change.Wait();
      },
      "impossible picture change: a step waits a second time");
  EXPECT_DEATH(
      {
        PictureChange change;
        change.LayOutAnew(2);
        change.LayOutAnew(0);
      },
      "impossible picture change: the picture laid out anew is laid out anew again");
}

}  // namespace
}  // namespace glimm
