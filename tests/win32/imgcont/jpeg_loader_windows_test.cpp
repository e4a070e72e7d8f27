// Our JPEG loader on Windows (its SIMD code in the Windows calling convention) against WIC's own
// JPEG decode of the same files: the same pixels within what the decoders' different upsampling of
// the colour makes of a smooth picture, for RGB, grey and Adobe's inverted CMYK.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "imgcont/com_session.h"
#include "imgcont/jpeg_loader.h"
#include "imgcont/picture_decoder.h"
#include "support/jpeg_encode.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::JpegKind;

TEST(JpegLoaderWindowsTest, AgreesWithWicsDecode) {
  ComSession com;
  ASSERT_TRUE(com.Initialized());
  test::TempFolder folder;
  for (JpegKind kind : {JpegKind::Rgb, JpegKind::Grey, JpegKind::CmykAdobe}) {
    SCOPED_TRACE(static_cast<int>(kind));
    test::JpegRecipe recipe;
    recipe.width = 203;  // not a whole number of blocks
    recipe.height = 77;
    recipe.kind = kind;
    recipe.pixel = [](int x, int y, uint8_t* s) {
      s[0] = static_cast<uint8_t>(x);
      s[1] = static_cast<uint8_t>(y * 3);
      s[2] = static_cast<uint8_t>((x + y) / 2);
      s[3] = static_cast<uint8_t>(y);
    };
    const String path =
        folder.Write("p" + std::to_string(static_cast<int>(kind)) + ".jpg", test::EncodeJpeg(recipe));
    Bitmap ours, wics;
    PictureInfo ourInfo, wicInfo;
    int orientation = 0;
    PictureColourSource ourColour, wicColour;
    JpegLoader loader;
    ASSERT_TRUE(loader.Load(path, JpegOptions{}, nullptr, ours, ourInfo, orientation, ourColour))
        << StringToUtf8(loader.LastFailure());
    auto wic = MakePictureDecoder();
    ASSERT_TRUE(wic->Load(LoaderKind::Jpeg, path, JpegOptions{}, wics, wicInfo, orientation, wicColour))
        << StringToUtf8(wic->LastFailure());
    EXPECT_EQ(ourInfo.Width, wicInfo.Width);
    EXPECT_EQ(ourInfo.Height, wicInfo.Height);
    EXPECT_EQ(ourInfo.BitCount, wicInfo.BitCount);
    ASSERT_EQ(ours.Format(), wics.Format());
    EXPECT_EQ(ourColour.model, wicColour.model);
    ASSERT_EQ(ours.Width(), wics.Width());
    ASSERT_EQ(ours.Height(), wics.Height());
    const int bytes = ours.Width() * ours.StorageBits() / 8;
    long long total = 0;
    int largest = 0;
    for (int y = 0; y < ours.Height(); ++y)
      for (int i = 0; i < bytes; ++i) {
        const int d = std::abs(ours.ScanLine(y)[i] - wics.ScanLine(y)[i]);
        total += d;
        largest = std::max(largest, d);
      }
    EXPECT_LE(largest, 3);
    EXPECT_LT(static_cast<double>(total) / (static_cast<double>(bytes) * ours.Height()), 0.5);
  }
}

}  // namespace
}  // namespace glimm
