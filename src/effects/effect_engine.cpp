#include "effects/effect_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/constant_blend.h"
#include "effects/brighten_curve.h"
#include "effects/effect_table.h"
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
  // Effect 7 blends in its own copy of the picture's place (what each step left there; black
  // after step 0) and copies the result to the screen: the platform's blend reads the screen
  // back, which is slow. `backdrop` is kept from picture to picture (large fresh memory is slow to
  // obtain); the picture's place is its top-left part.
  Bitmap backdrop;
  bool ownBlend = false;
  bool backdropBlack = false;
  Rect blendPlace;
  std::optional<int> chosenTone;               // drawn before step 0 by ChooseStartTone
  std::shared_ptr<const Bitmap> preparedTone;  // made before step 0

  Impl(Canvas& s, Random& r, ToneConverter t) : screen(s), random(r), tone(std::move(t)) {}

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

  void DrawStartTone(const Bitmap& picture, int x, int y) {
    const int code = chosenTone ? *chosenTone : ChooseToneCode();
    chosenTone.reset();
    std::shared_ptr<const Bitmap> prepared = std::move(preparedTone);
    preparedTone.reset();
    if (code < 0) return;
    if (trace) trace->Tone(code);
    if (prepared) {
      // Ready pixels: one plain copy.
      screen.CopyPiece(x, y, *prepared, Rect{0, 0, picture.Width(), picture.Height()});
      return;
    }
    // A conversion that fails leaves the bitmap empty; the copy then draws nothing and the place
    // stays black from the erase.
    Bitmap toned;
    if (tone) tone(toned, picture, code);
    screen.CopyPiece(x, y, toned, Rect{0, 0, picture.Width(), picture.Height()});
  }

  void BeginReveal(const Bitmap& picture, int x, int y, const Rect& erase) {
    EraseAndRealize(picture, erase);
    DrawStartTone(picture, x, y);
  }

  void DrawPlain(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step != 0) return;
    EraseAndRealize(picture, erase);
    screen.DrawBitmap(x, y, picture);
  }

  // Effect 1. Its map outlives the picture; a step on or after T - 1 only frees it.
  void SmallSquaresStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) {
      EraseAndRealize(picture, erase);
      squares.Begin(picture.Width(), picture.Height(), timing.EffectFrames);
      DrawStartTone(picture, x, y);
      return;
    }
    if (int64_t{step} >= int64_t{timing.TicksPerImage} - 1) {
      squares.Release();
      return;
    }
    RealizePalette(picture);
    const std::vector<Rect> pieces = squares.NextPieces(random);
    if (squares.AllDrawn()) {
      // The cells drawn before show the rest of the picture, so the canvas may draw it whole; and
      // every cell drawn leaves nothing uncovered for the last step to add.
      if (!pieces.empty()) screen.CopyLastPieces(x, y, picture, pieces);
      return;
    }
    screen.CopyPieces(x, y, picture, pieces);
    FinishReveal(picture, x, y, step);
  }

  void BrightenStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) {
      EraseAndRealize(picture, erase);
      BeginOwnBlend(picture, x, y, erase);
      return;
    }
    RealizePalette(picture);
    const int alpha = BrightenAlpha(step, timing.EffectFrames);
    if (!ownBlend) {
      screen.DrawBitmapBlended(x, y, picture, alpha);
      return;
    }
    const int w = picture.Width(), h = picture.Height(), bytes = w * 4;
    for (int row = 0; row < h; ++row) {
      if (backdropBlack)
        BlendConstantOverBlackRow(backdrop.ScanLine(row), picture.ScanLine(row), bytes, alpha);
      else
        BlendConstantRow(backdrop.ScanLine(row), picture.ScanLine(row), bytes, alpha);
    }
    backdropBlack = false;
    screen.CopyPiece(x, y, backdrop, Rect{0, 0, w, h});
  }

  // Whether this picture's steps can blend in the program's own copy: a plain 32-bit picture on a
  // true-colour screen, whose place is known to be black after the erase (inside the erased
  // rectangle, or inside the layout area, which nothing but the pictures and the overlay draw
  // into and which is black after the erase).
  void BeginOwnBlend(const Bitmap& picture, int x, int y, const Rect& erase) {
    ownBlend = false;
    const Rect place{x, y, x + picture.Width(), y + picture.Height()};
    const Rect layout{0, 0, options.LayoutWidth, options.LayoutHeight};
    if (picture.Empty() || picture.Format() != PixelFormat::Bits32 || picture.AlphaMeaningful() ||
        picture.Transparent() || options.ScreenBits < 24)
      return;
    if (!(Intersect(place, erase) == place || Intersect(place, layout) == place)) return;
    if (!ReserveBackdrop(picture.Width(), picture.Height())) return;
    ownBlend = true;
    backdropBlack = true;
    blendPlace = place;
  }

  bool ReserveBackdrop(int w, int h) {
    if (backdrop.Width() >= w && backdrop.Height() >= h && backdrop.Format() == PixelFormat::Bits32)
      return true;
    const int width = std::max({w, backdrop.Width(), options.LayoutWidth});
    const int height = std::max({h, backdrop.Height(), options.LayoutHeight});
    backdrop.Clear();
    if (!backdrop.Create(width, height, PixelFormat::Bits32)) return false;
    // Touched now: the system hands out fresh pages on first use, which in the middle of a
    // reveal would cost more than the blend.
    std::memset(backdrop.Bits(), 0, backdrop.ByteSize());
    return true;
  }

  void RectStep(const EffectInfo& effect, const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) return BeginReveal(picture, x, y, erase);
    RealizePalette(picture);
    screen.CopyPieces(x, y, picture,
                      effect.rectPieces(step, timing.EffectFrames, picture.Width(), picture.Height()));
    FinishReveal(picture, x, y, step);
  }

  void ShapeStep(const EffectInfo& effect, const Bitmap& picture, int x, int y, int step, const Rect& erase) {
    if (step == 0) return BeginReveal(picture, x, y, erase);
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
  impl_->options = options;
  // The first picture of effect 7 would otherwise obtain the layout's worth of fresh memory in
  // the middle of the show.
  bool anyBrighten = false;
  for (const EffectInfo& effect : Effects())
    anyBrighten = anyBrighten || (effect.kind == EffectKind::Brighten && options.enabled[effect.number - 1]);
  if (anyBrighten && options.ScreenBits >= 24 && options.LayoutWidth > 0 && options.LayoutHeight > 0)
    impl_->ReserveBackdrop(options.LayoutWidth, options.LayoutHeight);
}

void EffectEngine::ScreenDrawnOver(const Rect& area) {
  Impl& d = *impl_;
  if (d.ownBlend && !Intersect(area, d.blendPlace).IsEmpty()) d.ownBlend = false;
}
void EffectEngine::SetTrace(EffectTrace* trace) { impl_->trace = trace; }

int EffectEngine::ChooseEffect() {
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

void EffectEngine::SetEffectType(int effect) { impl_->effectType = FindEffect(effect) ? effect : 0; }

void EffectEngine::RunEffectStep(const Bitmap& picture, int x, int y, int step, const Rect& erase) {
  Impl& d = *impl_;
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

const SmallSquares& EffectEngine::SmallSquaresState() const { return impl_->squares; }

}  // namespace glimm
