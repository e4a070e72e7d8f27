// A JPEG photo shrunk for the screen against the full decode followed by the same area average, on
// real photographs (support/real_photos.h: mate-backgrounds' files at their own size, and camera
// sizes made from them at their own resolution) in landscape and portrait, at 4:4:4, 4:2:2 and
// 4:2:0: everywhere the mean difference is at most half a step of 255 and the PSNR at least 45 dB.
// A smaller libjpeg scale drops the detail that the full picture's area average keeps; on the
// painting's canvas and on foliage it is far past the bound.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "byte_builders.h"
#include "core/area_reduce.h"
#include "imgcont/jpeg_decode.h"
#include "support/jpeg_encode.h"
#include "support/real_photos.h"

namespace glimm {
namespace {

using test::Bytes;
using test::JpegSubsampling;
using test::MatePhoto;
using test::RgbPhoto;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + " (is mate-backgrounds installed?)");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Photographs of grass, sand, rain, wood, leaves and sky, decoded once for every mosaic.
const std::vector<RgbPhoto>& NaturePhotos() {
  static const std::vector<RgbPhoto> photos = [] {
    std::vector<RgbPhoto> read;
    for (const char* name : {"Dune.jpg", "Blinds.jpg", "GreenMeadow.jpg", "RainDrops.jpg", "Storm.jpg",
                             "LadyBird.jpg", "Wood.jpg", "Garden.jpg"})
      read.push_back(test::ReadRgbJpeg(MatePhoto(std::string("nature/") + name)));
    return read;
  }();
  return photos;
}

// The nature photographs with a photograph of a painting on canvas (fine weave all over) first.
const std::vector<RgbPhoto>& WithPainting() {
  static const std::vector<RgbPhoto> photos = [] {
    std::vector<RgbPhoto> all = NaturePhotos();
    all.insert(all.begin(), test::ReadRgbJpeg(MatePhoto("abstract/Elephants_5640x3172.jpg")));
    return all;
  }();
  return photos;
}

Bytes Encoded(const RgbPhoto& photo, JpegSubsampling subsampling) {
  test::JpegRecipe recipe;
  recipe.width = photo.width;
  recipe.height = photo.height;
  recipe.quality = 92;
  recipe.subsampling = subsampling;
  recipe.pixel = [&](int x, int y, uint8_t* s) {
    const uint8_t* p = photo.At(x, y);
    s[0] = p[0];
    s[1] = p[1];
    s[2] = p[2];
  };
  return test::EncodeJpeg(recipe);
}

struct Quality {
  double meanDifference = 0;  // in steps of 255, over blue, green and red
  double psnr = 0;            // dB; 99 for equal pictures
};

Quality Compare(const Bitmap& a, const Bitmap& b) {
  double sum = 0, squares = 0;
  long long count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const uint32_t p = a.PixelArgb(x, y), q = b.PixelArgb(x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
        sum += std::abs(d);
        squares += static_cast<double>(d) * d;
        ++count;
      }
    }
  const double mse = squares / static_cast<double>(count);
  return Quality{sum / static_cast<double>(count), mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse)};
}

struct Case {
  const char* name;
  std::function<Bytes()> file;
  Size fitted;
};

Case Mosaic(const char* name, int width, int height, JpegSubsampling subsampling, Size fitted,
            bool painting = false, double sharpen = 0) {
  return Case{name,
              [=] {
                RgbPhoto photo = test::MosaicOf(painting ? WithPainting() : NaturePhotos(), width, height);
                if (sharpen > 0) photo = test::Sharpened(photo, sharpen);
                return Encoded(photo, subsampling);
              },
              fitted};
}

Case PackageFile(const char* name, const std::string& file, Size fitted) {
  return Case{name, [=] { return FileBytes(MatePhoto(file)); }, fitted};
}

Case Reencoded(const char* name, const std::string& file, JpegSubsampling subsampling, Size fitted) {
  return Case{name, [=] { return Encoded(test::ReadRgbJpeg(MatePhoto(file)), subsampling); }, fitted};
}

TEST(JpegShrinkQualityTest, ShrunkPhotosKeepTheFullDecodesAverage) {
  using S = JpegSubsampling;
  const Case cases[] = {
      Mosaic("3264x2448 4:2:0", 3264, 2448, S::S420, {718, 538}),
      Mosaic("3264x2448 4:2:0, half", 3264, 2448, S::S420, {1632, 1224}),
      Mosaic("3264x2448 4:2:0, three quarters", 3264, 2448, S::S420, {2448, 1836}),
      Mosaic("3088x2056 4:2:2", 3088, 2056, S::S422, {802, 534}),
      Mosaic("1500x2400 portrait 4:4:4", 1500, 2400, S::S444, {345, 552}),
      Mosaic("1500x2400 portrait 4:2:0", 1500, 2400, S::S420, {345, 552}),
      Mosaic("6028x3391 4:2:0 with the painting", 6028, 3391, S::S420, {964, 542}, true),
      Mosaic("6028x3391 4:2:0", 6028, 3391, S::S420, {964, 542}),
      Mosaic("4352x2448 4:2:2 with the painting", 4352, 2448, S::S422, {957, 538}, true),
      Mosaic("4000x3000 sharpened 4:2:0", 4000, 3000, S::S420, {1040, 780}, false, 1.0),
      Mosaic("2448x3264 portrait sharpened 4:2:2", 2448, 3264, S::S422, {538, 718}, true, 1.0),
      PackageFile("Elephants_5640x3172 as packaged", "abstract/Elephants_5640x3172.jpg", {1917, 1078}),
      Reencoded("Elephants_5640x3172 4:4:4", "abstract/Elephants_5640x3172.jpg", S::S444, {1015, 570}),
      PackageFile("Elephants_3840x2160 as packaged", "abstract/Elephants_3840x2160.jpg", {998, 561}),
      PackageFile("Wood 2560x1920 as packaged", "nature/Wood.jpg", {1024, 768}),
      PackageFile("Dune 1680x1050 as packaged", "nature/Dune.jpg", {1008, 630}),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(c.fitted.width) + "x" +
                 std::to_string(c.fitted.height));
    const Bytes file = c.file();
    JpegDecodeOptions shownSize;
    shownSize.atLeast = [&](Size) { return c.fitted; };
    shownSize.reduceToAtLeast = true;
    Bitmap shown, full, reference;
    JpegDecodeResult result;
    String why;
    ASSERT_TRUE(DecodeJpeg(file, shownSize, shown, result, &why)) << StringToUtf8(why);
    ASSERT_EQ(shown.Width(), c.fitted.width);
    ASSERT_EQ(shown.Height(), c.fitted.height);
    JpegDecodeResult fullResult;
    ASSERT_TRUE(DecodeJpeg(file, JpegDecodeOptions{}, full, fullResult, &why)) << StringToUtf8(why);
    ASSERT_TRUE(reference.Create(c.fitted.width, c.fitted.height, PixelFormat::Bits32));
    ASSERT_TRUE(ReduceByAreaAverage(full, reference));
    const Quality quality = Compare(shown, reference);
    EXPECT_LE(quality.meanDifference, 0.5) << "at " << result.scaleEighths << "/8";
    EXPECT_GE(quality.psnr, 45.0) << "at " << result.scaleEighths << "/8";
  }
}

}  // namespace
}  // namespace glimm
