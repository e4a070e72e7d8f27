#include <gtest/gtest.h>

#include "effects/brighten_curve.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

TEST(EffectTimingTest, TicksAndFramesFollowTheDisplayPeriodAndShare) {
  struct Case {
    int jikan, speed, koukaRitu;
    int ticks, frames;
    int jikanAfter, speedAfter;
  } cases[] = {
      {5, 125, 66, 40, 24, 5, 125},  // defaults
      {5, 125, 10, 40, 2, 5, 125},   // 400 / 100 - 2 = 2, the minimum
      {5, 125, 90, 40, 34, 5, 125},
      {99, 125, 66, 720, 473, 90, 125},  // limited to 90 seconds, stored back
      {90, 125, 66, 720, 473, 90, 125},
      {1, 125, 66, 8, 3, 1, 125},      // 5.28 rounded down, minus 2
      {5, 0, 66, 40, 24, 5, 125},      // a speed of 0 becomes 125
      {5, 10000, 66, 1, 2, 5, 10000},  // one tick per picture
      {0, 125, 66, 0, 2, 0, 125},      // every tick starts a new picture
      {5, 300, 66, 17, 9, 5, 300},     // 5000 ms in 300 ms ticks, rounded up
      {90, 1, 90, 90000, 80998, 90, 1},
      {5, -40, 66, 40, 24, 5, 125},  // a negative period would divide wrongly: as 0
      {-3, 125, 66, 0, 2, -3, 125},  // a negative period of display gives no ticks
      {5, 2147483647, 90, 1, 2, 5, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "jikan " << c.jikan << " speed " << c.speed << " KoukaRitu "
                                    << c.koukaRitu);
    int32_t jikan = c.jikan, speed = c.speed;
    const EffectTiming t = ComputeEffectTiming(jikan, speed, c.koukaRitu);
    EXPECT_EQ(t.TicksPerImage, c.ticks);
    EXPECT_EQ(t.EffectFrames, c.frames);
    EXPECT_EQ(jikan, c.jikanAfter);
    EXPECT_EQ(speed, c.speedAfter);
  }
}

TEST(BrightenCurveTest, OpacityOnEachStepOfTwentyFour) {
  const int expected[25] = {0,  0,  2,   6,   10,  15,  21,  27,  35,  43,  52,  62, 73,
                            84, 96, 109, 122, 137, 151, 167, 183, 200, 218, 236, 255};
  for (int step = 1; step <= 24; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(BrightenAlpha(step, 24), expected[step]);
  }
}

TEST(BrightenCurveTest, LastStepIsOpaqueAndTheCurveNeverFalls) {
  for (int frames : {2, 3, 7, 24, 473, 10000}) {
    SCOPED_TRACE(frames);
    int previous = 0;
    for (int step = 1; step <= frames; ++step) {
      const int alpha = BrightenAlpha(step, frames);
      ASSERT_GE(alpha, previous);
      ASSERT_LE(alpha, 255);
      previous = alpha;
    }
    EXPECT_EQ(previous, 255);
    EXPECT_LT(BrightenAlpha(frames - 1, frames), 255);
  }
}

}  // namespace
}  // namespace glimm
