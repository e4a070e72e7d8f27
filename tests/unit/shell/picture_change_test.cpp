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

// A walk back keeps the picture it started from, however many steps it takes, until a picture of
// the history starts or none older loads.
TEST(PictureChangeTest, AWalkBackKeepsWhereItStartedUntilItEnds) {
  PictureChange change;
  EXPECT_FALSE(change.GiveUpWalkBack());
  change.WalkBack(7, 4);
  change.WalkBack(6, 0);
  change.DropLayOut();  // a picture of the history that fails while walking back
  const std::optional<PictureChange::WalkingBack> start = change.GiveUpWalkBack();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->shownIndex, 7u);
  EXPECT_EQ(start->tick, 4);
  EXPECT_FALSE(change.GiveUpWalkBack());
  change.WalkBack(3, 2);
  change.EndWalkBack();
  EXPECT_FALSE(change.GiveUpWalkBack());
  // A picture laid out anew is not a walk: a recalled picture starting leaves it in place.
  change.LayOutAnew(5);
  change.EndWalkBack();
  EXPECT_EQ(change.GoOn(), 5);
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
  EXPECT_DEATH(
      {
        PictureChange change;
        change.WalkBack(2, 1);
        change.LayOutAnew(0);
      },
      "impossible picture change: the picture on the screen is laid out anew while the user walks back");
  EXPECT_DEATH(
      {
        PictureChange change;
        change.LayOutAnew(3);
        change.WalkBack(2, 0);
      },
      "impossible picture change: the user walks back before the picture laid out anew was drawn");
}

}  // namespace
}  // namespace glimm
