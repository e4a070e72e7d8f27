#include "effects/effect_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "effects/brighten_curve.h"
#include "effects/effect_table.h"
#include "effects/small_squares.h"
#include "effects/start_tone.h"
#include "effects/step_ahead.h"

namespace glimm {

namespace {

// The draws of a picture's start, in their order, for the show's own generator and for a copy of it
// that forecasts them: the effect, and then, for an effect that shows one, the start tone.

// One of the enabled effects, drawn again until an enabled one comes up, which keeps the choice
// uniform over them (0, without a draw: none is enabled).
int DrawEffect(const EffectOptions& options, Random& generator) {
  bool any = false;
  for (bool on : options.enabled) any = any || on;
  if (!any) return 0;
  for (;;) {
    const int effect = generator.Below(kEffectCount) + 1;
    if (options.enabled[static_cast<size_t>(effect - 1)]) return effect;
  }
}

// The plain draw and the brightening show no start tone and draw nothing for one.
bool ShowsStartTone(int effect) {
  const EffectInfo* info = FindEffect(effect);
  return info && info->kind != EffectKind::Brighten;
}

// The tone code of a picture's start tone, or -1 for none (black, or a palette screen): the fixed
// one, or, with the random start image, one drawn from the generator.
int DrawToneCode(const EffectOptions& options, Random& generator) {
  if (options.ScreenBits < 9) return -1;
  if (const int fixed = FixedToneCode(options.StartImage, options.ScreenBits); fixed >= 0) return fixed;
  if (options.StartImage == kRandomStartImage) return generator.Below(5);
  return -1;
}

}  // namespace

struct EffectEngine::Impl {
  Canvas& screen;
  Random& random;
  ToneConverter tone;
  EffectTiming timing;
  EffectOptions options;
  EffectTrace* trace = nullptr;
  int effectType = 0;
  SmallSquares squares;
  std::optional<int> chosenTone;               // drawn before step 0 by ChooseStartTone
  std::shared_ptr<const Bitmap> preparedTone;  // made before step 0

  // Effects 1 and 7 compose their steps in the engine's own copy of the picture's place, their
  // next step made between two ticks on a helper thread (step_ahead.h).
  StepAhead ahead;
  // The step that ran in the last tick: the next one is made ahead after the tick.
  struct LastStep {
    int step = -1;
    const Bitmap* picture = nullptr;
    Rect place;
  };
  LastStep last;

  Impl(Canvas& s, Random& r, ToneConverter t) : screen(s), random(r), tone(std::move(t)), ahead(s) {}

  void RealizePalette(const Bitmap& picture) {
    if (trace) trace->Palette();
    if (options.ScreenBits <= 8 && picture.HasPalette()) screen.RealizePalette(picture);
  }

  void EraseAndRealize(const Bitmap& picture, const Rect& erase) {
    screen.FillRect(erase, kBlack);
    RealizePalette(picture);
  }

  // What a step 0 leaves in the picture's place: black, ready pixels of the start tone, or a tone
  // converted here.
  struct StartTone {
    int code = -1;
    std::shared_ptr<const Bitmap> prepared;
    // The ready tone covers the whole place, so the erase may leave the place out.
    bool CoversPlace(const Bitmap& picture) const {
      return code >= 0 && prepared && prepared->Width() == picture.Width() &&
             prepared->Height() == picture.Height() && !prepared->Empty();
    }
  };

  // Takes the tone drawn before step 0 (or draws it now) and its ready copy.
  StartTone TakeStartTone() {
    StartTone start;
    start.code = chosenTone ? *chosenTone : DrawToneCode(options, random);
    chosenTone.reset();
    start.prepared = std::move(preparedTone);
    preparedTone.reset();
    return start;
  }

  void DrawStartTone(const Bitmap& picture, int x, int y, const StartTone& start) {
    if (start.code < 0) return;
    if (trace) trace->Tone(start.code);
    if (start.prepared) {
      // Ready pixels: one plain copy.
      screen.CopyPiece(x, y, *start.prepared, Rect{0, 0, picture.Width(), picture.Height()});
      return;
    }
    // A conversion that fails leaves the bitmap empty; the copy then draws nothing and the place
    // stays black from the erase.
    Bitmap toned;
    if (tone) tone(toned, picture, start.code);
    screen.CopyPiece(x, y, toned, Rect{0, 0, picture.Width(), picture.Height()});
  }

  // The erase; where a ready start tone covers the picture's place, only around it.
  void EraseFor(const Bitmap& picture, int x, int y, const Rect& erase, const StartTone& start) {
    if (!start.CoversPlace(picture)) return screen.FillRect(erase, kBlack);
    Rect parts[4];
    const int n = SubtractRect(erase, Rect{x, y, x + picture.Width(), y + picture.Height()}, parts);
    for (int i = 0; i < n; ++i) screen.FillRect(parts[i], kBlack);
  }

  StartTone BeginReveal(const Bitmap& picture, int x, int y, const Rect& erase) {
    const StartTone start = TakeStartTone();
    EraseFor(picture, x, y, erase, start);
    RealizePalette(picture);
    DrawStartTone(picture, x, y, start);
    return start;
  }

  void DrawPlain(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step != 0) return;
    EraseAndRealize(picture, erase);
    screen.DrawBitmap(x, y, picture);
  }

  // Effect 1. Its map outlives the picture; a step on or after T - 1 only frees it.
  void SmallSquaresStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    const Rect place = PlaceOf(picture, x, y);
    if (step == 0) {
      squares.Begin(picture.Width(), picture.Height(), timing.EffectFrames);
      const StartTone start = BeginReveal(picture, x, y, erase);
      // The frame starts as the place shows now: black, or the ready tone. A tone converted here
      // is drawn by the platform's palette conversion, which the frame does not repeat.
      if (start.code < 0 || (start.prepared && start.prepared->Empty()))
        ahead.BeginFromStart(picture, place, PlaceBlack(place, erase), nullptr);
      else if (start.CoversPlace(picture) && start.prepared->Format() == PixelFormat::Bits32 &&
               !start.prepared->HasPalette())
        ahead.BeginFromStart(picture, place, PlaceBlack(place, erase), start.prepared);
      else
        ahead.NewPicture();
      return;
    }
    if (int64_t{step} >= int64_t{timing.TicksPerImage} - 1) {
      squares.Release();
      return;
    }
    RealizePalette(picture);
    std::vector<Rect> pieces;
    bool composed = false;
    if (std::optional<StepAhead::Cells> cells = ahead.TakeCells(step, picture, place, random)) {
      squares = std::move(cells->squares);
      random = cells->after;
      pieces = std::move(cells->pieces);
      composed = cells->composed;
    } else {
      // The frame was not brought up to date for this step.
      ahead.TurnOff();
      pieces = squares.NextPieces(random);
    }
    if (squares.AllDrawn()) {
      // The cells drawn before show the rest of the picture, so the canvas may draw it whole; and
      // every cell drawn leaves nothing uncovered for the last step to add.
      if (!pieces.empty()) screen.CopyLastPieces(x, y, picture, pieces);
      return;
    }
    if (composed)
      screen.CopyPiece(x, y, ahead.Frame(), Rect{0, 0, picture.Width(), picture.Height()});
    else
      screen.CopyPieces(x, y, picture, pieces);
    FinishReveal(picture, x, y, step);
  }

  void BrightenStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    const Rect place = PlaceOf(picture, x, y);
    if (step == 0) {
      EraseAndRealize(picture, erase);
      ahead.BeginBlack(picture, place, PlaceBlack(place, erase));
      return;
    }
    RealizePalette(picture);
    const int alpha = BrightenAlpha(step, timing.EffectFrames);
    ahead.Blend(step, picture, place, alpha);
    if (!ahead.Composing()) {
      screen.DrawBitmapBlended(x, y, picture, alpha);
      return;
    }
    screen.CopyPiece(x, y, ahead.Frame(), Rect{0, 0, picture.Width(), picture.Height()});
  }

  static Rect PlaceOf(const Bitmap& picture, int x, int y) {
    return Rect{x, y, x + picture.Width(), y + picture.Height()};
  }

  // Whether the place is known to be black after the erase on a true-colour screen: inside the
  // erased rectangle, or inside the layout area, which nothing but the pictures and the overlay
  // draw into and which is black after the erase.
  bool PlaceBlack(const Rect& place, const Rect& erase) const {
    const Rect layout{0, 0, options.LayoutWidth, options.LayoutHeight};
    return options.ScreenBits >= 24 &&
           (Intersect(place, erase) == place || Intersect(place, layout) == place);
  }

  // Whether the tick after the last step runs a step of this picture: the reveal ends at
  // EffectFrames, and the picture's time may end before it.
  bool StepComes(int step) const {
    return step <= timing.EffectFrames && int64_t{step} < int64_t{timing.TicksPerImage};
  }

  // After a tick: the work of the coming step starts on the helper thread.
  void StartNextStep() {
    const LastStep done = std::exchange(last, LastStep{});
    if (done.step < 0 || !StepComes(done.step + 1)) return;
    const EffectInfo* effect = FindEffect(effectType);
    if (!effect) return;
    const int next = done.step + 1;
    if (effect->kind == EffectKind::Brighten)
      ahead.StartBlend(next, *done.picture, done.place, BrightenAlpha(next, timing.EffectFrames));
    else if (effect->kind == EffectKind::SmallSquares && int64_t{next} < int64_t{timing.TicksPerImage} - 1 &&
             squares.HasMap())
      ahead.StartCells(next, *done.picture, done.place, squares, random);
  }

  void RectStep(const EffectInfo& effect, const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) {
      BeginReveal(picture, x, y, erase);
      return;
    }
    RealizePalette(picture);
    screen.CopyPieces(x, y, picture,
                      effect.rectPieces(step, timing.EffectFrames, picture.Width(), picture.Height()));
    FinishReveal(picture, x, y, step);
  }

  void ShapeStep(const EffectInfo& effect, const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) {
      BeginReveal(picture, x, y, erase);
      return;
    }
    RealizePalette(picture);
    for (const MaskedCopy& copy :
         effect.shapeCopies(step, timing.EffectFrames, picture.Width(), picture.Height())) {
      const ClipRegion region = OffsetRegion(copy.region, x, y);
      screen.SetClip(&region);
      screen.CopyPiece(x, y, picture, copy.source);
      // Removed after every copy, so that the overlay and the next picture draw unclipped.
      screen.SetClip(nullptr);
    }
    FinishReveal(picture, x, y, step);
  }

  // At some picture sizes the pieces of an effect never reach a few rows, columns or corners,
  // which would keep the start tone for the rest of the picture's time. The last step therefore
  // copies the whole picture once more; before it, every step draws exactly its own pieces.
  void FinishReveal(const Bitmap& picture, int x, int y, int step) {
    if (step != timing.EffectFrames) return;
    screen.CopyPiece(x, y, picture, Rect{0, 0, picture.Width(), picture.Height()});
  }
};

EffectEngine::EffectEngine(Canvas& screen, Random& random, ToneConverter tone)
    : impl_(std::make_unique<Impl>(screen, random, std::move(tone))) {}

EffectEngine::~EffectEngine() = default;

void EffectEngine::SetTiming(const EffectTiming& timing) {
  impl_->ahead.Settle();
  impl_->timing = timing;
}

void EffectEngine::SetOptions(const EffectOptions& options) {
  impl_->ahead.Settle();
  impl_->options = options;
  // The first picture of effect 1 or 7 would otherwise obtain the layout's worth of fresh memory
  // and start the helper in the middle of the show.
  bool ownFrames = false;
  for (const EffectInfo& effect : Effects())
    ownFrames =
        ownFrames || ((effect.kind == EffectKind::Brighten || effect.kind == EffectKind::SmallSquares) &&
                      options.enabled[effect.number - 1]);
  if (ownFrames && options.ScreenBits >= 24 && options.LayoutWidth > 0 && options.LayoutHeight > 0)
    impl_->ahead.Reserve(options.LayoutWidth, options.LayoutHeight);
}

void EffectEngine::ScreenDrawnOver(const Rect& area) {
  Impl& d = *impl_;
  // Only a step still to come uses the frame: none after the last step, or in ticks without one.
  if (d.last.step < 0 || !d.StepComes(d.last.step + 1)) return;
  d.ahead.ScreenDrawnOver(area);
}

void EffectEngine::AfterTick() { impl_->StartNextStep(); }

void EffectEngine::Settle() { impl_->ahead.Settle(); }
void EffectEngine::SetTrace(EffectTrace* trace) { impl_->trace = trace; }

int EffectEngine::ChooseEffect() {
  impl_->ahead.Settle();
  return impl_->effectType = DrawEffect(impl_->options, impl_->random);
}

int EffectEngine::EffectType() const { return impl_->effectType; }

void EffectEngine::SetEffectType(int effect) {
  impl_->ahead.Settle();
  impl_->effectType = FindEffect(effect) ? effect : 0;
}

void EffectEngine::RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
  Impl& d = *impl_;
  d.ahead.Settle();
  d.last = Impl::LastStep{step, &picture, Impl::PlaceOf(picture, x, y)};
  // A new picture: the work done ahead and the frame of the last one are of no use.
  if (step == 0) d.ahead.NewPicture();
  if (d.trace) d.trace->Step(step);
  if (step < 0 || step > d.timing.EffectFrames) return;
  const EffectInfo* effect = FindEffect(d.effectType);
  if (!effect) return d.DrawPlain(picture, x, y, step, erase);
  switch (effect->kind) {
    case EffectKind::SmallSquares:
      return d.SmallSquaresStep(picture, x, y, step, erase);
    case EffectKind::Brighten:
      return d.BrightenStep(picture, x, y, step, erase);
    case EffectKind::Rectangles:
      return d.RectStep(*effect, picture, x, y, step, erase);
    case EffectKind::Shapes:
      return d.ShapeStep(*effect, picture, x, y, step, erase);
  }
}

bool EffectEngine::StepDrawsWholePicture(int step) const {
  const Impl& d = *impl_;
  if (step == 0 || step == d.timing.EffectFrames) return true;
  const EffectInfo* effect = FindEffect(d.effectType);
  return effect && (effect->kind == EffectKind::SmallSquares || effect->kind == EffectKind::Brighten);
}

int EffectEngine::ChooseStartTone() {
  Impl& d = *impl_;
  d.ahead.Settle();
  d.chosenTone.reset();
  if (!ShowsStartTone(d.effectType)) return -1;
  const int code = DrawToneCode(d.options, d.random);
  d.chosenTone = code;
  return code;
}

int EffectEngine::ForecastStartTone(Random& generator) const {
  const Impl& d = *impl_;
  const int effect = DrawEffect(d.options, generator);
  return ShowsStartTone(effect) ? DrawToneCode(d.options, generator) : -1;
}

void EffectEngine::SetPreparedTone(std::shared_ptr<const Bitmap> toned) {
  impl_->preparedTone = std::move(toned);
}

const SmallSquares& EffectEngine::SmallSquaresState() const {
  impl_->ahead.Settle();
  return impl_->squares;
}

}  // namespace glimm
