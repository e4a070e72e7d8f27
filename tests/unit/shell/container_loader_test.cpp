#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imgcont/img_container.h"
#include "shell/show_adapters.h"
#include "unit/imgcont/byte_builders.h"

namespace glimm {
namespace {

namespace fs = std::filesystem;

// The show's loader hands the slideshow an opaque picture: a translucent one as it looks over
// black, so that the effects' rectangle copies show what the plain draw shows. What the loader
// reports of the file stays as decoded.
TEST(ContainerLoaderTest, PicturesWithAlphaArriveFlattenedOntoBlack) {
  const fs::path dir = fs::temp_directory_path() /
                       ("glimm-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  const fs::path file = dir / "translucent.bmp";
  {
    // 2 x 1, 32 bits with an alpha mask: a half-transparent orange, then a fully transparent white.
    const test::Bytes bmp = test::BmpFile(2, 1, 32, {}, test::Bytes{50, 100, 200, 128, 255, 255, 255, 0}, 6,
                                          {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  ImgContainer images;
  ContainerLoader loader(images);
  Bitmap picture;
  ASSERT_TRUE(loader.LoadPicture(Utf8ToString(file.string()), picture, *SrgbDisplay()));
  EXPECT_FALSE(picture.AlphaMeaningful());
  EXPECT_EQ(picture.PixelArgb(0, 0) & 0xFFFFFF, 0x643219u);
  EXPECT_EQ(picture.PixelArgb(1, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(loader.LastPicture().BitCount, 32);

  // The settings preview loads through the container itself and keeps the transparency.
  Bitmap preview;
  ASSERT_TRUE(images.LoadPicture(Utf8ToString(file.string()), preview));
  EXPECT_TRUE(preview.AlphaMeaningful());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glimm
