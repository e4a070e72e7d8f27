#include <gtest/gtest.h>

#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "unit/imgcont/byte_builders.h"
#include "wic_fixtures.h"

namespace glimm {
namespace {

using test::Bytes;

// A 64 x 32 landscape picture in four quadrants: red, green on top; blue, white below. Quadrants
// of 32 x 16 pixels survive JPEG's 16-pixel blocks with clear colours at their centres.
constexpr int kWidth = 64, kHeight = 32;

Bytes QuadrantPixels(UINT& stride) {
  stride = kWidth * 3;
  Bytes pixels(stride * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
      uint32_t rgb = bottom ? (right ? 0xFFFFFF : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000);
      uint8_t* p = &pixels[y * stride + x * 3];
      p[0] = static_cast<uint8_t>(rgb);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb >> 16);
    }
  return pixels;
}

// The nearest of the four quadrant colours, by letter: R, G, B or W.
char ColourAt(const Bitmap& b, int x, int y) {
  const uint32_t argb = b.PixelArgb(x, y);
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, bl = argb & 0xFF;
  if (r > 160 && g > 160 && bl > 160) return 'W';
  if (r > 160 && g < 100 && bl < 100) return 'R';
  if (g > 160 && r < 100 && bl < 100) return 'G';
  if (bl > 160 && r < 100 && g < 100) return 'B';
  return '?';
}

// Top-left, top-right, bottom-left, bottom-right quadrant colours.
std::string Quadrants(const Bitmap& b) {
  const int w = b.Width(), h = b.Height();
  return {ColourAt(b, w / 4, h / 4), ColourAt(b, 3 * w / 4, h / 4), ColourAt(b, w / 4, 3 * h / 4),
          ColourAt(b, 3 * w / 4, 3 * h / 4)};
}

class OrientationLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Initialized());
    UINT stride = 0;
    jpeg_ = test::WicEncode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, kWidth, kHeight, stride,
                            QuadrantPixels(stride));
    ASSERT_FALSE(jpeg_.empty());
  }

  Bytes Tagged(bool bigEndian, int orientation) const {
    return test::InsertAfterSoi(
        jpeg_, test::ExifSegment(test::TiffStructure(bigEndian, test::CameraIfd(orientation))));
  }

  ComSession com_;
  test::TempFolder folder_;
  Bytes jpeg_;
};

TEST_F(OrientationLoadTest, JpegStandsAsTheCameraSawIt) {
  // Stored: R G over B W. What each orientation shows upright.
  const char* expected[] = {"RGBW", "GRWB", "WBGR", "BWRG", "RBGW", "BRWG", "WGBR", "GWRB"};
  ImgContainer container;
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      // The JPEG loader, and the WIC loader that meets JPEG content under another name.
      for (const char* name : {"photo.jpg", "photo.unknown"}) {
        SCOPED_TRACE(testing::Message()
                     << name << (bigEndian ? " MM" : " II") << " orientation " << orientation);
        Bitmap picture;
        ASSERT_TRUE(container.LoadPicture(folder_.Write(name, Tagged(bigEndian, orientation)), picture));
        const bool portrait = orientation >= 5;
        EXPECT_EQ(picture.Width(), portrait ? kHeight : kWidth);
        EXPECT_EQ(picture.Height(), portrait ? kWidth : kHeight);
        EXPECT_EQ(container.LastPicture().Width, picture.Width());
        EXPECT_EQ(container.LastPicture().Height, picture.Height());
        EXPECT_EQ(container.LastPicture().BitCount, 24);
        EXPECT_EQ(Quadrants(picture), expected[orientation - 1]);
      }
    }
  }
}

// An uncompressed RGB TIFF of the quadrant picture whose IFD0 records `orientation`.
Bytes QuadrantTiff(int orientation) {
  constexpr uint32_t kEntries = 11, kBitsAt = 8 + 2 + kEntries * 12 + 4, kPixelsAt = kBitsAt + 6;
  Bytes tiff = test::TiffStructure(false, {{256, 3, 1, kWidth},
                                           {257, 3, 1, kHeight},
                                           {258, 3, 3, kBitsAt},
                                           {259, 3, 1, 1},
                                           {262, 3, 1, 2},
                                           {273, 4, 1, kPixelsAt},
                                           {274, 3, 1, static_cast<uint32_t>(orientation)},
                                           {277, 3, 1, 3},
                                           {278, 3, 1, kHeight},
                                           {279, 4, 1, kWidth * kHeight * 3},
                                           {284, 3, 1, 1}});
  tiff.insert(tiff.end(), {8, 0, 8, 0, 8, 0});
  UINT stride = 0;
  const Bytes bgr = QuadrantPixels(stride);
  for (size_t i = 0; i < bgr.size(); i += 3) tiff.insert(tiff.end(), {bgr[i + 2], bgr[i + 1], bgr[i]});
  return tiff;
}

TEST_F(OrientationLoadTest, TiffOrientationComesFromWicMetadata) {
  ImgContainer container;
  Bitmap stored, turned;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("stored.tif", QuadrantTiff(1)), stored));
  EXPECT_EQ(Quadrants(stored), "RGBW");
  ASSERT_TRUE(container.LoadPicture(folder_.Write("portrait.tif", QuadrantTiff(6)), turned));
  EXPECT_EQ(turned.Width(), kHeight);
  EXPECT_EQ(turned.Height(), kWidth);
  EXPECT_EQ(container.LastPicture().Width, kHeight);
  EXPECT_EQ(Quadrants(turned), "BRWG");
}

// A PNG of the quadrant picture (8-bit RGB) with an eXIf chunk recording `orientation`; 0: none.
Bytes QuadrantPng(bool bigEndian, int orientation) {
  UINT stride = 0;
  const Bytes bgr = QuadrantPixels(stride);
  std::vector<Bytes> rows;
  for (int y = 0; y < kHeight; ++y) {
    Bytes row;
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &bgr[y * stride + x * 3];
      row.insert(row.end(), {p[2], p[1], p[0]});
    }
    rows.push_back(row);
  }
  std::vector<std::pair<std::string, Bytes>> chunks;
  if (orientation != 0)
    chunks.push_back({"eXIf", test::TiffStructure(bigEndian, test::CameraIfd(orientation))});
  return test::PngFile(kWidth, kHeight, 8, 2, rows, chunks);
}

// The system's PNG metadata reader may know nothing of eXIf (Wine's does not): our own reader
// finds the tag, and the picture stands as the camera saw it.
TEST_F(OrientationLoadTest, PngWithAnExifChunkStandsAsTheCameraSawIt) {
  const char* expected[] = {"RGBW", "GRWB", "WBGR", "BWRG", "RBGW", "BRWG", "WGBR", "GWRB"};
  ImgContainer container;
  Bitmap plain;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("plain.png", QuadrantPng(false, 0)), plain));
  EXPECT_EQ(Quadrants(plain), "RGBW");
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << (bigEndian ? "MM" : "II") << " orientation " << orientation);
      Bitmap picture;
      ASSERT_TRUE(
          container.LoadPicture(folder_.Write("photo.png", QuadrantPng(bigEndian, orientation)), picture));
      const bool portrait = orientation >= 5;
      EXPECT_EQ(picture.Width(), portrait ? kHeight : kWidth);
      EXPECT_EQ(picture.Height(), portrait ? kWidth : kHeight);
      EXPECT_EQ(container.LastPicture().Width, picture.Width());
      EXPECT_EQ(Quadrants(picture), expected[orientation - 1]);
    }
  }
}

TEST_F(OrientationLoadTest, PicturesWithoutAUsableTagStayAsStored) {
  Bytes damaged = Tagged(false, 6);
  damaged[2 + 4 + 6 + 4] = 0xF0;  // IFD0 offset far past the block
  Bytes outOfRange = Tagged(true, 9);
  const Bytes* files[] = {&jpeg_, &damaged, &outOfRange};
  ImgContainer container;
  for (const Bytes* file : files) {
    Bitmap picture;
    ASSERT_TRUE(container.LoadPicture(folder_.Write("plain.jpg", *file), picture));
    EXPECT_EQ(picture.Width(), kWidth);
    EXPECT_EQ(picture.Height(), kHeight);
    EXPECT_EQ(container.LastPicture().Width, kWidth);
    EXPECT_EQ(Quadrants(picture), "RGBW");
  }
}

}  // namespace
}  // namespace glimm
