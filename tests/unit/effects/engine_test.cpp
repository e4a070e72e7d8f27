#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/random.h"
#include "effects/effect_engine.h"
#include "effects/recording_canvas.h"
#include "effects/effect_table.h"
#include "effects/rect_effects.h"
#include "effects/shape_effects.h"
#include "effects/small_squares.h"

namespace glimm {
namespace {

using Lines = std::vector<std::string>;

// An engine on a recording canvas with a picture at (0, 0); every step's lines are kept apart.
struct Rig {
  RecordingCanvas canvas;
  Random random{7};
  std::vector<int> toneKinds;
  EffectEngine engine{canvas, random, [this](Bitmap& target, const Bitmap&, int kind) {
                        toneKinds.push_back(kind);
                        return target.Create(1, 1, PixelFormat::Bits8);
                      }};
  Bitmap picture;

  Rig(int width, int height, int frames, int ticks = 1000, int startImage = 1, int screenBits = 32) {
    picture.Create(width, height, PixelFormat::Bits24);
    engine.SetTrace(&canvas);
    engine.SetTiming({ticks, frames});
    EffectOptions options;
    options.StartImage = startImage;
    options.ScreenBits = screenBits;
    engine.SetOptions(options);
  }

  Lines Step(int step, Rect erase = {0, 0, 0, 0}, int x = 0, int y = 0) {
    canvas.Clear();
    engine.RunEffectStep(picture, x, y, step, erase);
    return canvas.Lines();
  }

  // Steps 0 .. frames of one effect.
  std::vector<Lines> Reveal(int effect, int frames) {
    engine.SetEffectType(effect);
    std::vector<Lines> steps;
    for (int s = 0; s <= frames; ++s) steps.push_back(Step(s, {0, 0, picture.Width(), picture.Height()}));
    return steps;
  }
};

TEST(EffectEngineTest, StepZeroErasesRealizesAndDrawsTheStartTone) {
  const struct {
    int startImage, screenBits;
    Lines lines;
  } cases[] = {
      {0, 32, {"step 0", "fill 5 6 7 8", "palette"}},
      {1, 32, {"step 0", "fill 5 6 7 8", "palette", "tone 0", "copy 0 0 20 10 at 3 4"}},
      {2, 24, {"step 0", "fill 5 6 7 8", "palette", "tone 1", "copy 0 0 20 10 at 3 4"}},
      {3, 16, {"step 0", "fill 5 6 7 8", "palette", "tone 2", "copy 0 0 20 10 at 3 4"}},
      {4, 32, {"step 0", "fill 5 6 7 8", "palette", "tone 3", "copy 0 0 20 10 at 3 4"}},
      {1, 8, {"step 0", "fill 5 6 7 8", "palette"}},  // a palette screen shows no start tone
      {4, 4, {"step 0", "fill 5 6 7 8", "palette"}},
  };
  for (const auto& c : cases) {
    for (int effect : {1, 2, 6, 8, 9, 13}) {
      SCOPED_TRACE(testing::Message()
                   << "StartImage " << c.startImage << " bits " << c.screenBits << " effect " << effect);
      Rig rig(20, 10, 4, 1000, c.startImage, c.screenBits);
      rig.engine.SetEffectType(effect);
      EXPECT_EQ(rig.Step(0, {5, 6, 7, 8}, 3, 4), c.lines);
    }
  }
}

TEST(EffectEngineTest, ToneConverterGetsTheCode) {
  Rig rig(20, 10, 4, 1000, 3);
  rig.engine.SetEffectType(2);
  rig.Step(0);
  EXPECT_EQ(rig.toneKinds, std::vector<int>{2});
}

TEST(EffectEngineTest, RandomStartToneIsGrayTwiceAsOftenAndNeverBlack) {
  Rig rig(4, 4, 2, 1000, 5);
  rig.engine.SetEffectType(3);
  std::map<int, int> counts;
  std::vector<int> printed;
  for (int i = 0; i < 5000; ++i) {
    const Lines lines = rig.Step(0);
    ASSERT_EQ(lines.size(), 5u);
    printed.push_back(std::stoi(lines[3].substr(5)));
    counts[printed.back()]++;
  }
  ASSERT_EQ(counts.size(), 5u);
  for (const auto& [code, n] : counts) {
    SCOPED_TRACE(code);
    EXPECT_GE(code, 0);
    EXPECT_LE(code, 4);
    EXPECT_NEAR(n, 1000, 150);
  }
  // The converter gets the drawn code itself (it treats 4 as gray).
  EXPECT_EQ(rig.toneKinds, printed);
}

TEST(EffectEngineTest, BrightenFadesInFromBlackWithoutStartTone) {
  Rig rig(20, 10, 24, 1000, 1);
  const std::vector<Lines> steps = rig.Reveal(7, 24);
  EXPECT_EQ(steps[0], (Lines{"step 0", "fill 0 0 20 10", "palette"}));
  const std::map<int, int> alphas = {{1, 0}, {2, 2}, {6, 21}, {12, 73}, {18, 151}, {23, 236}, {24, 255}};
  for (const auto& [step, alpha] : alphas) {
    SCOPED_TRACE(step);
    EXPECT_EQ(steps[static_cast<size_t>(step)],
              (Lines{"step " + std::to_string(step), "palette", "blend " + std::to_string(alpha)}));
  }
}

TEST(EffectEngineTest, PlainDrawOnlyOnStepZero) {
  Rig rig(20, 10, 3, 1000, 2);
  const std::vector<Lines> steps = rig.Reveal(0, 3);
  EXPECT_EQ(steps[0], (Lines{"step 0", "fill 0 0 20 10", "palette", "draw"}));
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(steps[static_cast<size_t>(s)], Lines{"step " + std::to_string(s)});
}

TEST(EffectEngineTest, PaletteIsRealizedOnEveryStepOfAPaletteScreen) {
  const struct {
    int screenBits;
    PixelFormat format;
    int realizations;
  } cases[] = {{8, PixelFormat::Bits8, 5}, {8, PixelFormat::Bits24, 0}, {32, PixelFormat::Bits8, 0}};
  for (const auto& c : cases) {
    for (int effect = 0; effect <= kEffectCount; ++effect) {
      SCOPED_TRACE(testing::Message() << "bits " << c.screenBits << " effect " << effect);
      Rig rig(20, 10, 4, 1000, 1, c.screenBits);
      rig.picture.Create(20, 10, c.format);
      rig.Reveal(effect, 4);
      EXPECT_EQ(rig.canvas.PaletteRealizations(), effect == 0 ? (c.realizations ? 1 : 0) : c.realizations);
    }
  }
}

TEST(EffectEngineTest, EveryStepDrawsItsOwnPiecesAndTheLastOneCompletesThePicture) {
  const int w = 1920, h = 1080, n = 24;
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    if (effect == 7) continue;
    SCOPED_TRACE(effect);
    Rig rig(w, h, n);
    const std::vector<Lines> steps = rig.Reveal(effect, n);
    for (int s = 1; s <= n; ++s) {
      const Lines& lines = steps[static_cast<size_t>(s)];
      size_t expected = 2;  // step, palette
      if (effect == 1) expected += static_cast<size_t>(rig.engine.SmallSquaresState().PerStep());
      expected += RectEffectPieces(effect, s, n, w, h).size();
      expected += 3 * ShapeEffectCopies(effect, s, n, w, h).size();  // clip, copy, clip none
      if (s == n && effect == 1) {
        // Every cell is drawn by now: nothing is left uncovered, no whole-picture copy follows.
        ASSERT_EQ(lines.size(),
                  expected - (static_cast<size_t>(rig.engine.SmallSquaresState().PerStep()) * n -
                              static_cast<size_t>(rig.engine.SmallSquaresState().Cells())));
        EXPECT_NE(lines.back(), "copy 0 0 1920 1080");
        EXPECT_EQ(rig.engine.SmallSquaresState().Drawn(), rig.engine.SmallSquaresState().Cells());
      } else if (s == n) {
        ASSERT_EQ(lines.size(), expected + 1);
        EXPECT_EQ(lines.back(), "copy 0 0 1920 1080");
        EXPECT_NE(lines[lines.size() - 2].rfind("clip ellipse", 0), 0u);
      } else {
        ASSERT_EQ(lines.size(), expected) << "step " << s;
      }
    }
  }
}

TEST(EffectEngineTest, ShapedStepsClipEachCopyAndRemoveTheClip) {
  Rig rig(200, 100, 4);
  rig.engine.SetEffectType(9);
  EXPECT_EQ(rig.Step(2), (Lines{"step 2", "palette", "clip ellipse 30 14 170 86 xor ellipse 65 32 135 68",
                                "copy 30 14 170 86", "clip none"}));
  rig.engine.SetEffectType(12);
  EXPECT_EQ(rig.Step(1, {}, 10, 20),
            (Lines{"step 1", "palette", "clip poly 60 120 110 95 160 120", "copy 0 0 200 100 at 10 20",
                   "clip none", "clip poly 60 20 110 45 160 20", "copy 0 0 200 100 at 10 20", "clip none"}));
}

TEST(EffectEngineTest, ChooseEffectDrawsOnlyEnabledEffectsUniformly) {
  Rig rig(4, 4, 2);
  EffectOptions options;
  rig.engine.SetOptions(options);
  EXPECT_EQ(rig.engine.ChooseEffect(), 0);

  options.enabled[6] = true;
  rig.engine.SetOptions(options);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(rig.engine.ChooseEffect(), 7);

  options.enabled = {};
  options.enabled[1] = options.enabled[8] = options.enabled[12] = true;
  rig.engine.SetOptions(options);
  std::map<int, int> counts;
  for (int i = 0; i < 3000; ++i) counts[rig.engine.ChooseEffect()]++;
  EXPECT_EQ(counts.size(), 3u);
  for (int effect : {2, 9, 13}) EXPECT_NEAR(counts[effect], 1000, 120) << effect;
  for (int i = 0; i < 10; ++i) {
    const int chosen = rig.engine.ChooseEffect();
    EXPECT_EQ(rig.engine.EffectType(), chosen);
  }
}

TEST(SmallSquaresTest, CountsOfCellsAndCellsPerStep) {
  const struct {
    int width, height, frames;
    int columns, rows, perStep;
  } cases[] = {
      {200, 100, 4, 40, 20, 200}, {201, 101, 4, 41, 21, 216},        {0, 0, 4, 2, 2, 1},
      {1, 1, 24, 1, 1, 1},        {3840, 2160, 24, 768, 432, 13824}, {1920, 1080, 2, 384, 216, 41472},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " N " << c.frames);
    SmallSquares squares;
    squares.Begin(c.width, c.height, c.frames);
    EXPECT_EQ(squares.Columns(), c.columns);
    EXPECT_EQ(squares.Rows(), c.rows);
    EXPECT_EQ(squares.Cells(), c.columns * c.rows);
    EXPECT_EQ(squares.PerStep(), c.perStep);
    EXPECT_EQ(squares.Drawn(), 0);
    EXPECT_TRUE(squares.HasMap());
  }
}

TEST(SmallSquaresTest, EveryCellIsDrawnExactlyOnceByTheLastStep) {
  const struct {
    int width, height, frames, perStep;
  } cases[] = {{200, 100, 4, 200}, {201, 101, 4, 216}, {37, 3, 5, 2}, {5, 5, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " N " << c.frames);
    Rig rig(c.width, c.height, c.frames);
    const std::vector<Lines> steps = rig.Reveal(1, c.frames);
    const SmallSquares& squares = rig.engine.SmallSquaresState();
    std::set<std::string> cells;
    int total = 0;
    for (int s = 1; s <= c.frames; ++s) {
      Lines lines = steps[static_cast<size_t>(s)];
      const int drawnThisStep = static_cast<int>(lines.size()) - 2;
      EXPECT_EQ(drawnThisStep, std::min(c.perStep, squares.Cells() - total)) << "step " << s;
      for (size_t i = 2; i < lines.size(); ++i) {
        int l, t, r, b;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "copy %d %d %d %d", &l, &t, &r, &b), 4) << lines[i];
        EXPECT_EQ(r - l, 5);
        EXPECT_EQ(b - t, 5);
        EXPECT_EQ(l % 5, 0);
        EXPECT_EQ(t % 5, 0);
        EXPECT_LT(l, c.width);
        EXPECT_LT(t, c.height);
        EXPECT_TRUE(cells.insert(lines[i]).second) << "drawn twice: " << lines[i];
        ++total;
      }
    }
    EXPECT_EQ(total, squares.Cells());
    EXPECT_EQ(squares.Drawn(), squares.Cells());
  }
}

TEST(SmallSquaresTest, LastColumnOfAnOddPictureReachesBeyondIt) {
  Rig rig(201, 101, 4);
  const std::vector<Lines> steps = rig.Reveal(1, 4);
  bool corner = false;
  for (const Lines& lines : steps)
    for (const std::string& line : lines) corner = corner || line == "copy 200 100 205 105";
  EXPECT_TRUE(corner);
}

TEST(SmallSquaresTest, ReleaseStepFreesTheMapAndDrawsNothing) {
  const struct { int ticks, frames, releaseStep; } cases[] = {{3, 2, 2}, {2, 2, 1}, {4, 4, 3}, {5, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "T " << c.ticks << " N " << c.frames);
    Rig rig(200, 100, c.frames, c.ticks);
    const std::vector<Lines> steps = rig.Reveal(1, c.frames);
    for (int s = 1; s < c.releaseStep; ++s) EXPECT_GT(steps[static_cast<size_t>(s)].size(), 2u);
    for (int s = c.releaseStep; s <= c.frames; ++s)
      EXPECT_EQ(steps[static_cast<size_t>(s)], Lines{"step " + std::to_string(s)});
    EXPECT_FALSE(rig.engine.SmallSquaresState().HasMap());
  }
}

TEST(SmallSquaresTest, MapSurvivesOtherEffectsUntilEffectOneStartsAgain) {
  Rig rig(200, 100, 4);
  rig.engine.SetEffectType(1);
  rig.Step(0);
  rig.Step(1);
  EXPECT_EQ(rig.engine.SmallSquaresState().Drawn(), 200);
  rig.Reveal(8, 4);
  EXPECT_TRUE(rig.engine.SmallSquaresState().HasMap());
  EXPECT_EQ(rig.engine.SmallSquaresState().Drawn(), 200);
  rig.engine.SetEffectType(1);
  rig.picture.Create(10, 10, PixelFormat::Bits24);
  rig.Step(0);
  EXPECT_EQ(rig.engine.SmallSquaresState().Drawn(), 0);
  EXPECT_EQ(rig.engine.SmallSquaresState().Cells(), 4);
}

TEST(SmallSquaresTest, SameSeedSameCells) {
  Rig a(60, 40, 3), b(60, 40, 3), c(60, 40, 3);
  c.random.Seed(99);
  const std::vector<Lines> first = a.Reveal(1, 3);
  EXPECT_EQ(first, b.Reveal(1, 3));
  EXPECT_NE(first, c.Reveal(1, 3));
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

TEST(EffectEngineTest, StepsOutsideTheRevealAndOddTimingsDrawNothing) {
  const struct {
    const char* what;
    int ticks, frames, effect, step;
    Lines lines;
  } cases[] = {
      {"step beyond N", 40, 4, 2, 5, {"step 5"}},
      {"negative step", 40, 4, 9, -1, {"step -1"}},
      {"lowest tick count releases effect 1", INT32_MIN, 4, 1, 1, {"step 1"}},
      {"no drawing steps at all", 40, 0, 3, 1, {"step 1"}},
      {"no effect after step 0", 40, 4, 0, 2, {"step 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(20, 10, c.frames, c.ticks);
    rig.engine.SetEffectType(c.effect);
    rig.Step(0);
    EXPECT_EQ(rig.Step(c.step), c.lines);
  }
}

TEST(EffectEngineTest, EffectNumbersOutsideTheRangeMeanNoEffect) {
  for (int effect : {-1, 14, 1000}) {
    Rig rig(20, 10, 4);
    rig.engine.SetEffectType(effect);
    EXPECT_EQ(rig.engine.EffectType(), 0);
    EXPECT_EQ(rig.Step(0, {0, 0, 20, 10}), (Lines{"step 0", "fill 0 0 20 10", "palette", "draw"}));
  }
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

// The forecast of a picture's start on a copy of the generator gives the start tone the real
// draws give, and leaves the copy where they leave the generator, for every start image, screen
// depth and set of effects.
TEST(EffectEngineTest, ForecastDrawsWhatThePictureStartDraws) {
  const std::vector<std::vector<int>> effectSets = {
      {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {7}, {1, 7}, {13}};
  for (const std::vector<int>& effects : effectSets) {
    for (int startImage = 0; startImage <= 5; ++startImage) {
      for (int screenBits : {8, 32}) {
        for (uint64_t seed : {1u, 2u, 99u}) {
          SCOPED_TRACE("start image " + std::to_string(startImage) + " bits " + std::to_string(screenBits) +
                       " seed " + std::to_string(seed) + " effects " + std::to_string(effects.size()));
          RecordingCanvas canvas;
          Random random{seed};
          EffectEngine engine{canvas, random, nullptr};
          EffectOptions options;
          options.enabled.fill(false);
          for (int e : effects) options.enabled[static_cast<size_t>(e - 1)] = true;
          options.StartImage = startImage;
          options.ScreenBits = screenBits;
          engine.SetOptions(options);
          Random copy = random;
          const int forecast = engine.ForecastStartTone(copy);
          engine.ChooseEffect();
          EXPECT_EQ(engine.ChooseStartTone(), forecast);
          EXPECT_TRUE(copy == random);
        }
      }
    }
  }
}

}  // namespace
}  // namespace glimm
