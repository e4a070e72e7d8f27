/*
 * These tests run EffectEngine on a SoftwareCanvas and compare the resulting pixels. Timing,
 * options and effect type are set first; step 0 then prepares the picture's place, using the
 * converter handed to the engine for the start tone, and the steps up to N uncover the picture.
 * The checks cover the finished picture, the strips that still show the tone before the last step,
 * and a converter that fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "core/bitmap.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

constexpr uint32_t kTone = 0xFF646464;  // the start tone every test converter paints
constexpr int kLeft = 3, kTop = 2;      // where the picture lies in the frame

// A picture whose pixels differ from the tone, from black and from their neighbours.
Bitmap MakePicture(int width, int height) {
  // Bytes lie in the order blue, green, red. Blue is 7 to 9 and red 200 to 249, so no pixel is
  // black or equal to the tone's 100. Blue changes with each column and green with each row, so a
  // picture shifted by one pixel is noticed.
  Bitmap picture;
  picture.Create(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x + 0] = static_cast<uint8_t>(7 + (x % 3));
      row[3 * x + 1] = static_cast<uint8_t>(y % 256);
      row[3 * x + 2] = static_cast<uint8_t>(200 + x % 50);
    }
  }
  return picture;
}

// Filling whole scan lines, padding included, with 100 makes every channel 0x64, which is the
// colour in kTone.
bool PaintTone(Bitmap& target, const Bitmap& source, int) {
  if (!target.Create(source.Width(), source.Height(), PixelFormat::Bits24)) return false;
  for (int y = 0; y < target.Height(); ++y) std::fill_n(target.ScanLine(y), target.Stride(), uint8_t{100});
  return true;
}

struct RevealCase {
  int width, height, frames;
};

void PrintTo(const RevealCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " N " << c.frames;
}

class RevealEndsWithWholePicture : public testing::TestWithParam<RevealCase> {};

// The frame is larger than the picture by a margin on each side. The margin must stay black, so an
// effect that draws outside its place fails just as one that leaves a gap does.
TEST_P(RevealEndsWithWholePicture, ForEveryEffect) {
  const RevealCase c = GetParam();
  const Bitmap picture = MakePicture(c.width, c.height);
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    SCOPED_TRACE(testing::Message() << "effect " << effect);
    Bitmap frame;
    ASSERT_TRUE(frame.Create(c.width + 2 * kLeft, c.height + 2 * kTop, PixelFormat::Bits32));
    SoftwareCanvas canvas(frame);
    Random random(5);
    EffectEngine engine(canvas, random, PaintTone);
    engine.SetTiming({c.frames + 20, c.frames});
    EffectOptions options;
    options.StartImage = 1;
    engine.SetOptions(options);
    engine.SetEffectType(effect);
    const Rect place{kLeft, kTop, kLeft + c.width, kTop + c.height};
    // The steps run in order without a gap, because each one may add only what the steps before it
    // have not shown.
    for (int step = 0; step <= c.frames; ++step) engine.RunEffectStep(picture, kLeft, kTop, step, place);

    int wrong = 0;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        const bool inside = place.Contains({x, y});
        const uint32_t expected = inside ? picture.PixelArgb(x - kLeft, y - kTop) : 0xFF000000u;
        // Alpha is forced to opaque on both sides, so only colour counts. The counter goes up for
        // every wrong pixel, but only the first three are printed, which keeps a badly broken
        // effect from flooding the log.
        if ((frame.PixelArgb(x, y) | 0xFF000000u) != expected && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << frame.PixelArgb(x, y)
                        << " instead of " << expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(OddSizes, RevealEndsWithWholePicture,
                         testing::Values(RevealCase{1, 1, 24}, RevealCase{3, 2, 24}, RevealCase{201, 101, 24},
                                         RevealCase{201, 101, 2}, RevealCase{1366, 768, 24},
                                         RevealCase{1920, 1080, 2}));

// Before the last step the strips that effect 4 never reaches still show the start tone; the
// last step brings in the picture there too.
TEST(RevealStartToneTest, UnreachedColumnsKeepTheToneUntilTheLastStep) {
  // The leftmost strip of effect 4 begins at 960 - 23 * 40 - 19 * 2 = 2 even in step 24, so
  // columns 0 and 1 can get the picture only from something the last step does beyond its strips.
  const int w = 1920, h = 40, n = 24;
  const Bitmap picture = MakePicture(w, h);
  Bitmap frame;
  ASSERT_TRUE(frame.Create(w, h, PixelFormat::Bits32));
  SoftwareCanvas canvas(frame);
  Random random(1);
  EffectEngine engine(canvas, random, PaintTone);
  engine.SetTiming({40, n});
  EffectOptions options;
  options.StartImage = 1;
  engine.SetOptions(options);
  engine.SetEffectType(4);
  // Stops at step n - 1, so that the tone can be read before the last step replaces it.
  for (int step = 0; step < n; ++step) engine.RunEffectStep(picture, 0, 0, step, {0, 0, w, h});
  EXPECT_EQ(frame.PixelArgb(0, 5) | 0xFF000000u, kTone);
  EXPECT_EQ(frame.PixelArgb(1, 5) | 0xFF000000u, kTone);
  engine.RunEffectStep(picture, 0, 0, n, {0, 0, w, h});
  EXPECT_EQ(frame.PixelArgb(0, 5), picture.PixelArgb(0, 5));
  EXPECT_EQ(frame.PixelArgb(1, 5), picture.PixelArgb(1, 5));
}

TEST(RevealStartToneTest, FailedConversionLeavesThePlaceBlack) {
  const Bitmap picture = MakePicture(30, 20);
  Bitmap frame;
  ASSERT_TRUE(frame.Create(30, 20, PixelFormat::Bits32));
  SoftwareCanvas canvas(frame);
  // Starting from white proves that the black found below was painted by step 0 and was not simply
  // there from the start.
  canvas.FillRect({0, 0, 30, 20}, 0x00FFFFFF);
  Random random(1);
  // This converter reports failure without touching its target, so the engine has no tone image to
  // draw.
  EffectEngine engine(canvas, random, [](Bitmap&, const Bitmap&, int) { return false; });
  engine.SetTiming({40, 4});
  EffectOptions options;
  options.StartImage = 2;
  engine.SetOptions(options);
  engine.SetEffectType(10);
  engine.RunEffectStep(picture, 0, 0, 0, {0, 0, 30, 20});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(frame.PixelArgb(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

}  // namespace
}  // namespace glimm
