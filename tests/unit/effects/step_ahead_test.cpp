// Effects 1 and 7 do the work of their next step on a helper thread between two ticks. Whatever
// happens between the ticks, the screen and the generator must end up exactly as when every step
// does its own work.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/bitmap.h"
#include "core/random.h"
#include "core/software_canvas.h"
#include "effects/effect_engine.h"

namespace glimm {
namespace {

Bitmap Noise32(int width, int height, uint64_t seed) {
  Bitmap bitmap;
  bitmap.Create(width, height, PixelFormat::Bits32);
  Random random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 4; ++x) bitmap.ScanLine(y)[x] = static_cast<uint8_t>(random.Below(256));
  return bitmap;
}

// What happens between two ticks of the reveal.
enum class Between {
  Nothing,
  KeyDrawsFromGenerator,  // something else draws from the generator after the tick
  NextPictureStarts,      // the reveal is cut short by the next picture's step 0
};

// One show: a screen, its engine and the picture, driven tick by tick.
struct Show {
  static constexpr int kWidth = 83, kHeight = 61;
  Bitmap frame = Noise32(kWidth, kHeight, 4);  // what the screen showed before
  SoftwareCanvas canvas{frame};
  Random random{5};
  EffectEngine engine{canvas, random, nullptr};
  Bitmap picture = Noise32(71, 47, 9);  // not a whole number of effect 1's 5-pixel cells
  Bitmap next = Noise32(50, 30, 10);
  Rect place{6, 7, 6 + 71, 7 + 47};

  Show(int effect, int startImage, int frames) {
    engine.SetTiming(EffectTiming{frames + 3, frames});
    EffectOptions options;
    options.enabled.fill(true);
    options.StartImage = startImage;
    options.LayoutWidth = kWidth;
    options.LayoutHeight = kHeight;
    engine.SetOptions(options);
    engine.SetEffectType(effect);
    if (engine.ChooseStartTone() >= 0)
      engine.SetPreparedTone(std::make_shared<const Bitmap>(Noise32(picture.Width(), picture.Height(), 11)));
  }

  // The overlays of every tick: one written into the picture (in a corner), one drawn onto the
  // screen across the picture's lower edge (below the picture).
  void WriteOverlay(int step) {
    SoftwareCanvas text(picture);
    text.SetFont(FontSpec{u"x", 8, 0x00FFFF, false, false});
    text.WriteText(step % 3, 0, u"t" + IntToString(step), false);
    const Rect line{place.left + 3 + step, place.bottom - 4, place.left + 30 + step, place.bottom + 2};
    canvas.FillRect(line, 0x102030u * static_cast<uint32_t>(step + 1));
    engine.ScreenDrawnOver(line);
  }
};

uint64_t Fnv(const Bitmap& frame) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < frame.ByteSize(); ++i) h = (h ^ frame.Bits()[i]) * 1099511628211ull;
  return h;
}

TEST(StepAhead, ScreenAndGeneratorAreThoseOfStepsThatDoTheirOwnWork) {
  const int frames = 6;
  const struct {
    const char* name;
    Between between;
    int atStep;
  } cases[] = {
      {"nothing between the ticks", Between::Nothing, -1},
      {"a draw from the generator after step 2", Between::KeyDrawsFromGenerator, 2},
      {"the next picture after step 3", Between::NextPictureStarts, 3},
  };
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    for (int startImage : {0, 2}) {
      for (const auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(effect) + " start tone " + std::to_string(startImage) + ", " +
                     c.name);
        Show ahead(effect, startImage, frames), own(effect, startImage, frames);
        bool cut = false;
        for (int step = 0; step <= frames && !cut; ++step) {
          for (Show* show : {&ahead, &own}) {
            show->engine.RunEffectStep(show->picture, show->place.left, show->place.top, step, show->place);
            show->WriteOverlay(step);
          }
          ahead.engine.AfterTick();
          if (step == c.atStep) {
            for (Show* show : {&ahead, &own}) {
              if (c.between == Between::KeyDrawsFromGenerator) show->random.Next();
              if (c.between == Between::NextPictureStarts) {
                show->engine.Settle();
                show->picture = show->next;
                show->engine.RunEffectStep(show->picture, 0, 0, 0, Rect{0, 0, Show::kWidth, Show::kHeight});
                cut = true;
              }
            }
            if (cut) ahead.engine.AfterTick();
          }
          ahead.engine.Settle();
          ASSERT_EQ(Fnv(ahead.frame), Fnv(own.frame)) << "after step " << step;
          ASSERT_TRUE(ahead.random == own.random) << "after step " << step;
        }
        if (cut) {
          for (int step = 1; step <= frames; ++step) {
            for (Show* show : {&ahead, &own}) show->engine.RunEffectStep(show->picture, 0, 0, step, Rect{});
            ahead.engine.AfterTick();
            ahead.engine.Settle();
            ASSERT_EQ(Fnv(ahead.frame), Fnv(own.frame)) << "next picture, after step " << step;
          }
        }
      }
    }
  }
}

// Counts what is read back from the screen.
class ReadCountingCanvas : public SoftwareCanvas {
 public:
  using SoftwareCanvas::SoftwareCanvas;
  bool ReadPiece(const Rect& area, Bitmap& target) override {
    ++reads;
    return SoftwareCanvas::ReadPiece(area, target);
  }
  int reads = 0;
};

// The overlay below the picture is drawn on every tick of a picture's life; it is read back only
// while a step of effect 1 or 7 is still to come, so that nothing piles up in between.
TEST(StepAhead, OverlayIsReadBackOnlyWhileAStepOfTheFrameIsToCome) {
  const int frames = 4, ticks = 10;
  Bitmap screen = Noise32(60, 40, 1);
  ReadCountingCanvas canvas(screen);
  Random random(2);
  EffectEngine engine(canvas, random, nullptr);
  engine.SetTiming(EffectTiming{ticks, frames});
  EffectOptions options;
  options.enabled.fill(true);
  options.LayoutWidth = 60;
  options.LayoutHeight = 40;
  engine.SetOptions(options);
  const Bitmap picture = Noise32(50, 30, 3);
  const Rect line{0, 28, 40, 34};  // across the picture's lower edge
  for (int effect : {7, 2, 1}) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    canvas.reads = 0;
    engine.SetEffectType(effect);
    for (int tick = 0; tick < ticks; ++tick) {
      if (tick <= frames) engine.RunEffectStep(picture, 0, 0, tick, Rect{0, 0, 60, 40});
      engine.ScreenDrawnOver(line);
      engine.AfterTick();
    }
    EXPECT_EQ(canvas.reads, effect == 2 ? 0 : frames);  // after steps 0 to N - 1
  }
}

}  // namespace
}  // namespace glimm
