#pragma once

// The portable canvas: draws into a 24- or 32-bit Bitmap used as a frame buffer. The headless
// renderer and the effect tests see through it what the screen would show.
//
// Arithmetic, chosen to match GDI within one step per channel:
// - blends round to nearest: out = (src * a + dst * (255 - a) + 127) / 255;
// - a constant opacity over a picture with straight alpha uses a * pixelAlpha / 255 (rounded to
//   nearest) as the pixel's opacity;
// - opaque drawing (fills, copies, text) writes 255 into the alpha byte of a 32-bit target, so
//   text written into a picture with alpha stays visible.
//
// Text is a fixed-metric stand-in for real glyphs: each character is a cell FontHeight() high
// and FontHeight() / 2 wide (at least 1), drawn as a solid block in the font colour inset
// within its cell; spaces leave their cell empty. The height follows the points at 96 DPI
// (MulDiv(points, 96, 72)), as on a screen at 100 % scale.

#include <optional>

#include "core/canvas.h"
#include "core/region_raster.h"

namespace glimm {

class SoftwareCanvas : public Canvas {
 public:
  // The target must outlive the canvas. Targets other than 24 and 32 bits are left untouched
  // (CanDraw() tells).
  explicit SoftwareCanvas(Bitmap& target);

  static bool CanDrawInto(const Bitmap& target);
  bool CanDraw() const { return CanDrawInto(target_); }

  void FillRect(const Rect& rect, ColorRef color) override;
  void CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) override;
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
  void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) override;
  void SetClip(const ClipRegion* region) override;
  void SetFont(const FontSpec& font) override;
  void WriteText(int x, int y, const String& text, bool opaqueBackground) override;
  Size TextExtent(const String& text) override;
  int FontHeight() override;
  void RealizePalette(const Bitmap& bitmap) override {}
  bool ReadPiece(const Rect& area, Bitmap& target) override;

 private:
  Bitmap& target_;
  std::optional<Region> clip_;
  FontSpec font_;

  Rect TargetRect() const { return {0, 0, target_.Width(), target_.Height()}; }
  // Calls visit(y, left, right) for each run of visible pixels of `rect` (target coordinates).
  template <typename Visit>
  void ForEachVisibleSpan(const Rect& rect, Visit visit) const;
  void DrawPixels(int x, int y, const Bitmap& bitmap, int constantAlpha, bool honourTransparency);
  int CharWidth();
};

// Rounded like the platform's MulDiv: a * b / c to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c);

}  // namespace glimm
