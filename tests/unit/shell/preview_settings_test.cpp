#include "shell/preview_settings.h"

#include <gtest/gtest.h>

#include "shell/placement.h"

namespace glimm {
namespace {

// A user's show with every choice the preview overrides set the other way, and some it keeps.
SaverSettings UserShow(int32_t postion) {
  SaverSettings user;
  user.postion = postion;
  user.fUseBGM = true;
  user.fDispFname = 1;
  user.MonitorMode = 2;
  user.StartImage = 1;
  user.order = 2;
  user.jikan = 9;
  user.speed = 40;
  user.KoukaRitu = 70;
  user.effect.fill(false);
  user.effect[4] = true;
  user.WorkFolder = u"D:\\Photos";
  user.fMouseCheck = 1;
  return user;
}

TEST(PreviewSettingsTest, EveryPlacementBecomesAFitThatDecodesAtThePreviewsSize) {
  for (int32_t postion : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(postion);
    const SaverSettings preview = PreviewSettings(UserShow(postion));
    EXPECT_EQ(ChoosePlacement(preview.postion, 152, 112, 100, 80), PlacementKind::Fit);
    // A large photo is decoded at about the preview's size (the fit's whole percent may round up
    // a little), not at its own.
    const std::optional<Size> shown = ShrunkFitSize(preview.postion, 152, 112, 6000, 4000);
    ASSERT_TRUE(shown.has_value());
    EXPECT_LE(shown->width, 2 * 152);
    EXPECT_LE(shown->height, 2 * 112);
  }
}

TEST(PreviewSettingsTest, NoMusicNoInformationLineOneWindowAndTheRestAsSet) {
  const SaverSettings user = UserShow(0);
  const SaverSettings preview = PreviewSettings(user);
  EXPECT_FALSE(preview.fUseBGM);
  EXPECT_EQ(preview.fDispFname, 0);
  EXPECT_EQ(preview.MonitorMode, 0);
  // The look and the pace of the show stay the user's.
  EXPECT_EQ(preview.StartImage, user.StartImage);
  EXPECT_EQ(preview.order, user.order);
  EXPECT_EQ(preview.jikan, user.jikan);
  EXPECT_EQ(preview.speed, user.speed);
  EXPECT_EQ(preview.KoukaRitu, user.KoukaRitu);
  EXPECT_EQ(preview.effect, user.effect);
  EXPECT_EQ(preview.WorkFolder, user.WorkFolder);
}

}  // namespace
}  // namespace glimm
