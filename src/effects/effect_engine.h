#pragma once

// The effect engine: the timing of a picture's reveal, the choice of its effect, and one step of
// the reveal per timer tick drawn onto the screen canvas.
//
// Threads: the engine belongs to the window's thread, which makes every call; its helper thread
// (step_ahead.h) makes the next step of effects 1 and 7 between two ticks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/bitmap.h"
#include "core/canvas.h"
#include "core/effect_count.h"
#include "core/geometry.h"
#include "core/random.h"

namespace glimm {

class SmallSquares;

struct EffectTiming {
  int32_t TicksPerImage = 40;  // T
  int32_t EffectFrames = 24;   // N, at least 2
};

// Limits jikan to 90 and replaces a speed of 0 (or below) by 125, both stored back, then computes
// T (the display period in ticks, rounded up) and N (KoukaRitu percent of T, minus 2, at least 2).
EffectTiming ComputeEffectTiming(int32_t& jikan, int32_t& speed, int32_t KoukaRitu);

struct EffectOptions {
  std::array<bool, kEffectCount> enabled{};  // effect1 .. effect13
  int32_t StartImage = 0;                    // 0 black, 1 gray, 2 sepia, 3 blue, 4 green, 5 random
  int32_t ScreenBits = 32;
  // The layout area (from the window's top-left corner); 0 x 0 when unknown. Before each picture
  // everything in it is black once step 0 has erased; effect 7 blends over that itself.
  int LayoutWidth = 0;
  int LayoutHeight = 0;
};

// Makes the toned copy of the start tone (ImgContainer::ToneConvert in the program).
using ToneConverter = std::function<bool(Bitmap& target, const Bitmap& source, int kind)>;

// Receives the engine's own events for traces (effect-trace); canvas calls are seen by the canvas.
class EffectTrace {
 public:
  virtual ~EffectTrace() = default;
  virtual void Step(int step) = 0;
  virtual void Tone(int code) = 0;
  virtual void Palette() = 0;
};

class EffectEngine {
 public:
  EffectEngine(Canvas& screen, Random& random, ToneConverter tone);
  ~EffectEngine();

  void SetTiming(const EffectTiming& timing);
  void SetOptions(const EffectOptions& options);
  void SetTrace(EffectTrace* trace);

  // Picks one enabled effect at random (0 when none is enabled) and returns it.
  int ChooseEffect();
  int EffectType() const;
  // Tools and tests; a number outside 1 .. kEffectCount means no effect.
  void SetEffectType(int effect);

  // One step (0 .. EffectFrames) of the current effect for the picture placed at (x, y); other
  // steps draw nothing. Step EffectFrames ends with one more copy of the whole picture, so that
  // no strip or corner the effect's pieces miss keeps the start tone.
  void RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase);
  // Whether step `step` of the current effect copies the whole picture, or a frame of it, to the
  // screen: the first (the start tone or the plain draw), the last, and every step of effects 1
  // and 7. The others draw strips and pieces.
  bool StepDrawsWholePicture(int step) const;

  // The start tone of the coming step 0, drawn from the generator now instead of inside that step
  // (a picture's start draws nothing between its effect and its tone): the tone code, or -1 when
  // this picture shows none (no effect, effect 7, black, a palette screen).
  int ChooseStartTone();
  // What ChooseEffect and then ChooseStartTone would draw from `generator` (a copy of the
  // engine's): the tone code, or -1. The engine itself does not change.
  int ForecastStartTone(Random& generator) const;
  // The toned copy that the coming step 0 draws instead of converting the picture there: made
  // beforehand from the same picture, its pixels on the screen those of the 8-bit toned copy. An
  // empty bitmap stands for a conversion that failed (the place stays black).
  void SetPreparedTone(std::shared_ptr<const Bitmap> toned);

  // Something else was drawn onto the screen over `area` (the overlay below the picture): effects 1
  // and 7 read that part of the screen back into their own copy of the picture's place, or, on a
  // screen that cannot be read back, draw onto the screen itself again.
  void ScreenDrawnOver(const Rect& area);

  // The tick that ran the last step is over (its overlay written into the picture or onto the
  // screen): the work of the next step of effects 1 and 7 starts on a helper thread, so that the
  // step itself is one copy; nothing starts when no further step of this picture comes. Until
  // that step, or until Settle, the picture must stay as it is and the generator untouched by
  // anyone else (a step that finds either changed does its work itself, with the same result).
  void AfterTick();
  // Returns once no work is running on the helper thread: before anything else changes the
  // picture or draws from the generator. Throws what that work threw (an allocation failure),
  // here on the caller's thread. Every call that draws, chooses or changes the engine's settings
  // does this first; the accessors, SetTrace, and SetPreparedTone touch nothing the helper
  // uses.
  void Settle();

  // Effect 1's state (counts and cell map), for tools and tests.
  const SmallSquares& SmallSquaresState() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glimm
