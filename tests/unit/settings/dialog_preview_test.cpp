#include "settings/dialog_preview.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(PreviewSizeTest, HalvesWidthAndHeightRoundingDown) {
  struct Case {
    Size picture;
    int halvings;
    Size client;
  };
  const Case cases[] = {
      {{640, 480}, 0, {640, 480}}, {{640, 480}, 1, {320, 240}}, {{640, 480}, 2, {160, 120}},
      {{3, 3}, 1, {1, 1}},         {{3, 3}, 2, {0, 0}},         {{5, 2}, 1, {2, 1}},
      {{640, 480}, -1, {640, 480}}, {{640, 480}, 1000000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.halvings);
    EXPECT_EQ(PreviewClientSize(c.picture, c.halvings), c.client);
  }
  EXPECT_FALSE(PreviewStretches(0));
  EXPECT_FALSE(PreviewStretches(-2));
  EXPECT_TRUE(PreviewStretches(1));
}

}  // namespace
}  // namespace glimm
