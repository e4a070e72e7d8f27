#include "effects/effect_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/background_job.h"
#include "effects/brighten_curve.h"
#include "effects/effect_table.h"
#include "effects/frame_compose.h"
#include "effects/small_squares.h"

namespace glimm {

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

  // Effects 1 and 7 compose their steps in the engine's own copy of the picture's place (see
  // frame_compose.h): the platform's blend reads the screen back, which is slow, and effect 1's
  // thousands of cells cost a platform call per band. `frame` is kept from picture to picture
  // (large fresh memory is slow to obtain); the picture's place is its top-left part.
  Bitmap frame;
  bool ownFrame = false;    // this picture's steps compose in `frame`, which mirrors the screen
  bool frameBlack = false;  // effect 7: the place is black and `frame` not yet written
  // Effect 1: what `frame` is to show first (the start tone; null for black), written by the work
  // for step 1.
  std::optional<std::shared_ptr<const Bitmap>> frameStart;
  Rect framePlace;
  // What the slideshow drew onto the screen over the place since the frame last caught up (the
  // overlay below the picture), read back from the screen; the frame takes it before its next
  // step.
  std::vector<FramePatch> patches;

  // The work of the coming step, done between two ticks on a helper thread: effect 7's blend and
  // effect 1's cell draws (with a copy of the generator) and cell copies. The step takes it when
  // nothing changed in between, and otherwise does the work itself.
  struct Ahead {
    int step = -1;  // the step it is for; -1: none
    const Bitmap* picture = nullptr;
    int x = 0, y = 0;
    Random before, after;  // effect 1: the generator when the draws started, and after them
    SmallSquares squares;
    std::vector<Rect> pieces;
    bool composed = false;  // the step's result is in `frame`
  };
  Ahead ahead;
  struct LastStep {
    int step = -1;
    const Bitmap* picture = nullptr;
    int x = 0, y = 0;
  };
  LastStep last;
  BackgroundJob job;

  Impl(Canvas& s, Random& r, ToneConverter t) : screen(s), random(r), tone(std::move(t)) {}
  ~Impl() { job.Wait(); }

  void RealizePalette(const Bitmap& picture) {
    if (trace) trace->Palette();
    if (options.ScreenBits <= 8 && picture.HasPalette()) screen.RealizePalette(picture);
  }

  void EraseAndRealize(const Bitmap& picture, const Rect& erase) {
    screen.FillRect(erase, kBlack);
    RealizePalette(picture);
  }

  // The tone code for this picture, or -1 for none (black, or a palette screen).
  int ChooseToneCode() {
    if (options.ScreenBits < 9) return -1;
    if (options.StartImage >= 1 && options.StartImage <= 4) return options.StartImage - 1;
    if (options.StartImage == 5) return random.Below(5);
    return -1;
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
    start.code = chosenTone ? *chosenTone : ChooseToneCode();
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
    if (step == 0) {
      squares.Begin(picture.Width(), picture.Height(), timing.EffectFrames);
      const StartTone start = BeginReveal(picture, x, y, erase);
      BeginOwnFrame(picture, x, y, erase);
      if (!ownFrame) return;
      // The frame starts as the place shows now: black, or the ready tone. A tone converted here
      // is drawn by the platform's palette conversion, which the frame does not repeat.
      if (start.code < 0 || (start.prepared && start.prepared->Empty()))
        frameStart = std::shared_ptr<const Bitmap>();
      else if (start.CoversPlace(picture) && start.prepared->Format() == PixelFormat::Bits32 &&
               !start.prepared->HasPalette())
        frameStart = start.prepared;
      else
        ownFrame = false;
      return;
    }
    if (int64_t{step} >= int64_t{timing.TicksPerImage} - 1) {
      squares.Release();
      return;
    }
    RealizePalette(picture);
    std::vector<Rect> pieces;
    bool composed = false;
    if (TakeAhead(picture, x, y, step) && random == ahead.before) {
      squares = std::move(ahead.squares);
      random = ahead.after;
      pieces = std::move(ahead.pieces);
      composed = ahead.composed;
    } else {
      // The frame was not brought up to date for this step.
      ownFrame = false;
      pieces = squares.NextPieces(random);
    }
    if (squares.AllDrawn()) {
      // The cells drawn before show the rest of the picture, so the canvas may draw it whole; and
      // every cell drawn leaves nothing uncovered for the last step to add.
      if (!pieces.empty()) screen.CopyLastPieces(x, y, picture, pieces);
      return;
    }
    if (composed)
      screen.CopyPiece(x, y, frame, Rect{0, 0, picture.Width(), picture.Height()});
    else
      screen.CopyPieces(x, y, picture, pieces);
    FinishReveal(picture, x, y, step);
  }

  void BrightenStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) {
      EraseAndRealize(picture, erase);
      BeginOwnFrame(picture, x, y, erase);
      frameBlack = ownFrame;
      return;
    }
    RealizePalette(picture);
    const int alpha = BrightenAlpha(step, timing.EffectFrames);
    const bool ready = TakeAhead(picture, x, y, step);
    if (!ownFrame) {
      screen.DrawBitmapBlended(x, y, picture, alpha);
      return;
    }
    if (!ready) {
      BlendIntoFrame(frame, picture, alpha, CatchUp(picture, frameBlack, TakePatches()));
      frameBlack = false;
    }
    screen.CopyPiece(x, y, frame, Rect{0, 0, picture.Width(), picture.Height()});
  }

  // Whether this picture's steps can compose in the frame: a plain 32-bit picture on a true-colour
  // screen, whose place is known to be black after the erase (inside the erased rectangle, or
  // inside the layout area, which nothing but the pictures and the overlay draw into and which is
  // black after the erase).
  void BeginOwnFrame(const Bitmap& picture, int x, int y, const Rect& erase) {
    ownFrame = false;
    frameStart.reset();
    patches.clear();
    const Rect place{x, y, x + picture.Width(), y + picture.Height()};
    const Rect layout{0, 0, options.LayoutWidth, options.LayoutHeight};
    if (picture.Empty() || picture.Format() != PixelFormat::Bits32 || picture.AlphaMeaningful() ||
        picture.Transparent() || options.ScreenBits < 24)
      return;
    if (!(Intersect(place, erase) == place || Intersect(place, layout) == place)) return;
    if (!ReserveFrame(picture.Width(), picture.Height())) return;
    ownFrame = true;
    framePlace = place;
  }

  bool ReserveFrame(int w, int h) {
    if (frame.Width() >= w && frame.Height() >= h && frame.Format() == PixelFormat::Bits32) return true;
    const int width = std::max({w, frame.Width(), options.LayoutWidth});
    const int height = std::max({h, frame.Height(), options.LayoutHeight});
    frame.Clear();
    if (!frame.Create(width, height, PixelFormat::Bits32)) return false;
    // Touched now: the system hands out fresh pages on first use, which in the middle of a
    // reveal would cost more than the blend.
    std::memset(frame.Bits(), 0, frame.ByteSize());
    return true;
  }

  std::vector<FramePatch> TakePatches() {
    std::vector<FramePatch> taken;
    taken.swap(patches);
    return taken;
  }

  // Effect 7: the frame takes the lines drawn over the place; a frame still black is made black
  // first. Returns whether the frame's place is still black.
  bool CatchUp(const Bitmap& picture, bool black, const std::vector<FramePatch>& lines) {
    if (lines.empty()) return black;
    if (black) FillFrame(frame, nullptr, picture.Width(), picture.Height());
    ApplyPatches(frame, lines);
    return false;
  }

  // Whether the work done ahead is that of this step; work for another step is dropped, and the
  // frame it wrote to no longer mirrors the screen.
  bool TakeAhead(const Bitmap& picture, int x, int y, int step) {
    if (ahead.step < 0) return false;
    const bool mine = ahead.step == step && ahead.picture == &picture && ahead.x == x && ahead.y == y;
    ahead.step = -1;
    if (!mine && ahead.composed) ownFrame = false;
    return mine;
  }

  // After a tick: the work of the coming step starts on the helper thread.
  void StartNextStep() {
    const LastStep done = last;
    last = LastStep{};
    if (done.step < 0 || done.step >= timing.EffectFrames) return;
    const EffectInfo* effect = FindEffect(effectType);
    if (!effect) return;
    const int next = done.step + 1;
    const Bitmap& picture = *done.picture;
    ahead = Ahead();
    ahead.step = next;
    ahead.picture = done.picture;
    ahead.x = done.x;
    ahead.y = done.y;
    if (effect->kind == EffectKind::Brighten && ownFrame) {
      const int alpha = BrightenAlpha(next, timing.EffectFrames);
      const bool black = frameBlack;
      frameBlack = false;
      ahead.composed = true;
      std::vector<FramePatch> lines = TakePatches();
      job.Start([this, &picture, alpha, black, lines = std::move(lines)] {
        BlendIntoFrame(frame, picture, alpha, CatchUp(picture, black, lines));
      });
      return;
    }
    if (effect->kind == EffectKind::SmallSquares && int64_t{next} < int64_t{timing.TicksPerImage} - 1 &&
        squares.HasMap()) {
      ahead.before = random;
      ahead.after = random;
      const bool compose = ownFrame;
      std::optional<std::shared_ptr<const Bitmap>> start = std::move(frameStart);
      frameStart.reset();
      std::vector<FramePatch> lines = TakePatches();
      ahead.composed = compose;
      job.Start([this, &picture, compose, start = std::move(start), lines = std::move(lines)]() mutable {
        if (compose && start) {
          FillFrame(frame, start->get(), picture.Width(), picture.Height());
          start.reset();  // the last holder of the tone frees it here
        }
        if (compose) ApplyPatches(frame, lines);
        ahead.squares = squares;
        ahead.pieces = ahead.squares.NextPieces(ahead.after);
        if (compose && !ahead.squares.AllDrawn()) CopyPiecesIntoFrame(frame, picture, ahead.pieces);
      });
      return;
    }
    ahead.step = -1;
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

void EffectEngine::SetTiming(const EffectTiming& timing) { impl_->timing = timing; }
void EffectEngine::SetOptions(const EffectOptions& options) {
  impl_->job.Wait();
  impl_->options = options;
  // The first picture of effect 1 or 7 would otherwise obtain the layout's worth of fresh memory
  // in the middle of the show.
  bool ownFrames = false;
  for (const EffectInfo& effect : Effects())
    ownFrames =
        ownFrames || ((effect.kind == EffectKind::Brighten || effect.kind == EffectKind::SmallSquares) &&
                      options.enabled[effect.number - 1]);
  if (ownFrames && options.ScreenBits >= 24 && options.LayoutWidth > 0 && options.LayoutHeight > 0) {
    impl_->ReserveFrame(options.LayoutWidth, options.LayoutHeight);
    impl_->job.StartThread();  // not in the first reveal's tick
  }
}

void EffectEngine::ScreenDrawnOver(const Rect& area) {
  Impl& d = *impl_;
  d.job.Wait();
  // Only a step still to come uses the frame: none after the last step, or in ticks without one.
  if (!d.ownFrame || d.last.step < 0 || d.last.step >= d.timing.EffectFrames) return;
  const Rect part = Intersect(area, d.framePlace);
  if (part.IsEmpty()) return;
  FramePatch patch;
  patch.at = part.Offset(-d.framePlace.left, -d.framePlace.top);
  if (d.screen.ReadPiece(part, patch.pixels))
    d.patches.push_back(std::move(patch));
  else
    d.ownFrame = false;
}

void EffectEngine::AfterTick() { impl_->StartNextStep(); }

void EffectEngine::Settle() { impl_->job.Wait(); }
void EffectEngine::SetTrace(EffectTrace* trace) { impl_->trace = trace; }

int EffectEngine::ChooseEffect() {
  impl_->job.Wait();
  bool any = false;
  for (bool on : impl_->options.enabled) any = any || on;
  if (!any) return impl_->effectType = 0;
  // Drawing again until an enabled effect comes up keeps the choice uniform over the enabled ones.
  for (;;) {
    const int effect = impl_->random.Below(kEffectCount) + 1;
    if (impl_->options.enabled[static_cast<size_t>(effect - 1)]) return impl_->effectType = effect;
  }
}

int EffectEngine::EffectType() const { return impl_->effectType; }

void EffectEngine::SetEffectType(int effect) {
  impl_->job.Wait();
  impl_->effectType = FindEffect(effect) ? effect : 0;
}

void EffectEngine::RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
  Impl& d = *impl_;
  d.job.Wait();
  d.last = Impl::LastStep{step, &picture, x, y};
  if (step == 0) {
    // A new picture: the work done ahead and the frame of the last one are of no use.
    d.ahead.step = -1;
    d.ownFrame = false;
    d.patches.clear();
  }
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

int EffectEngine::ChooseStartTone() {
  Impl& d = *impl_;
  d.job.Wait();
  d.chosenTone.reset();
  // The plain draw and the brightening show no start tone and draw nothing for one.
  const EffectInfo* effect = FindEffect(d.effectType);
  if (!effect || effect->kind == EffectKind::Brighten) return -1;
  const int code = d.ChooseToneCode();
  d.chosenTone = code;
  return code;
}

void EffectEngine::SetPreparedTone(std::shared_ptr<const Bitmap> toned) {
  impl_->preparedTone = std::move(toned);
}

void EffectEngine::RealizeSlidePalette(const Bitmap& picture) { impl_->RealizePalette(picture); }

const SmallSquares& EffectEngine::SmallSquaresState() const {
  impl_->job.Wait();
  return impl_->squares;
}

}  // namespace glimm
