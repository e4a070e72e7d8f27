// Effect 7 blends in its own copy of the picture's place and copies that to the screen; the
// screen must show what blending over the screen itself shows, step by step.

#include <gtest/gtest.h>

#include "core/bitmap.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/brighten_curve.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

Bitmap Picture32(int width, int height, int seed) {
  Bitmap picture;
  picture.Create(width, height, PixelFormat::Bits32);
  Random random(static_cast<uint64_t>(seed));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 4; ++x) picture.ScanLine(y)[x] = static_cast<uint8_t>(random.Below(256));
  return picture;
}

uint64_t Fnv(const Bitmap& frame) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < frame.ByteSize(); ++i) h = (h ^ frame.Bits()[i]) * 1099511628211ull;
  return h;
}

// Counts the blends over the screen.
class CountingCanvas : public SoftwareCanvas {
 public:
  using SoftwareCanvas::SoftwareCanvas;
  void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) override {
    ++blends;
    SoftwareCanvas::DrawBitmapBlended(x, y, bitmap, alpha);
  }
  int blends = 0;
};

struct BlendCase {
  const char* name;
  Rect erase;
  int x, y;
  bool textOverPicture;  // a line drawn on the screen over the picture after step 2
  bool ownBlend;         // whether the engine may blend in its own copy
};

TEST(BrightenOwnBlend, ScreenShowsWhatTheBlendOverTheScreenShows) {
  const int W = 64, H = 40, frames = 6;
  const BlendCase cases[] = {
      {"inside the erase", {0, 0, W, H}, 5, 3, false, true},
      {"erase is the previous place, picture inside the layout", {1, 1, 10, 10}, 20, 9, false, true},
      {"text over the picture", {0, 0, W, H}, 5, 3, true, true},
      {"picture leaves the layout and the erase", {0, 0, 40, 30}, 50, 30, false, false},
  };
  for (const BlendCase& c : cases)
    for (bool ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ahead ? ", blended between the ticks" : ""));
      Bitmap picture = Picture32(30, 17, 3);
      Bitmap ownFrame, referenceFrame;
      ownFrame.Create(W + 20, H + 20, PixelFormat::Bits32);  // the window; the layout is W x H
      // What the earlier pictures left: in the layout only where the erase covers (the engine is
      // told the layout is black after the erase), outside the layout anything.
      for (int y = 0; y < ownFrame.Height(); ++y)
        for (int x = 0; x < ownFrame.Width(); ++x)
          if (x >= W || y >= H) std::fill_n(ownFrame.ScanLine(y) + 4 * x, 4, static_cast<uint8_t>(x * 5 + y));
      referenceFrame = ownFrame;
      CountingCanvas own(ownFrame);
      SoftwareCanvas reference(referenceFrame);
      Random random(1);
      EffectEngine engine(own, random, nullptr);
      engine.SetTiming(EffectTiming{frames + 4, frames});
      EffectOptions options;
      options.enabled.fill(false);
      options.enabled[6] = true;
      options.LayoutWidth = W;
      options.LayoutHeight = H;
      engine.SetOptions(options);
      ASSERT_EQ(engine.ChooseEffect(), 7);
      for (int step = 0; step <= frames; ++step) {
        engine.RunEffectStep(picture, c.x, c.y, step, c.erase);
        if (step == 0)
          reference.FillRect(c.erase, kBlack);
        else
          reference.DrawBitmapBlended(c.x, c.y, picture, BrightenAlpha(step, frames));
        // The corner overlay is written into the picture after every step.
        SoftwareCanvas text(picture);
        text.SetFont(FontSpec{u"x", 8, 0x00FFFF, false, false});
        text.WriteText(0, 0, u"ab" + IntToString(step), false);
        if (c.textOverPicture && step == 2) {
          const Rect line{c.x, c.y + 5, c.x + 12, c.y + 11};
          own.FillRect(line, 0x0000FF);
          reference.FillRect(line, 0x0000FF);
          engine.ScreenDrawnOver(line);
        }
        if (ahead) engine.AfterTick();
        ASSERT_EQ(Fnv(ownFrame), Fnv(referenceFrame)) << "step " << step;
      }
      // Over the screen only where the own copy cannot stand for it; a line drawn over the picture
      // is read back into the copy.
      EXPECT_EQ(own.blends, c.ownBlend ? 0 : frames);
    }
}

}  // namespace
}  // namespace glimm
