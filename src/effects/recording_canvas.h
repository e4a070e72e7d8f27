#pragma once

// A canvas that draws nothing and writes one line per call instead, in call order; it also takes
// the engine's own events (step, tone, palette). What `glimmtool effect-trace` prints and what the
// effect tests compare. Rectangles print as "left top right bottom":
//   step C | fill L T R B | tone CODE | palette | copy L T R B | blend ALPHA | draw
//   clip ellipse L T R B [xor ellipse L T R B] | clip poly X1 Y1 X2 Y2 ... [xor poly ...] | clip none
// A copy prints its source rectangle as the caller computed it (unclipped), followed by
// "at X Y" only when the origin is not (0, 0); each piece of CopyPieces is a line of its own.

#include <string>
#include <vector>

#include "core/canvas.h"
#include "effects/effect_engine.h"

namespace glimm {

class RecordingCanvas : public Canvas, public EffectTrace {
 public:
  const std::vector<std::string>& Lines() const { return lines_; }
  // All lines, each ended by '\n'.
  std::string Text() const;
  void Clear() { lines_.clear(); }
  // Canvas::RealizePalette calls; the "palette" line comes from the engine for every attempt.
  int PaletteRealizations() const { return paletteRealizations_; }

  void FillRect(const Rect& rect, ColorRef color) override;
  void CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) override;
  void CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) override;
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
  void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) override;
  void SetClip(const ClipRegion* region) override;
  void SetFont(const FontSpec& font) override;
  void WriteText(int x, int y, const String& text, bool opaqueBackground) override;
  Size TextExtent(const String& text) override;
  int FontHeight() override;
  void RealizePalette(const Bitmap& bitmap) override;

  void Step(int step) override;
  void Tone(int code) override;
  void Palette() override;

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }

  std::vector<std::string> lines_;
  int paletteRealizations_ = 0;
  FontSpec font_;
};

// "L T R B" of a rectangle.
std::string RectText(const Rect& rect);
// "ellipse L T R B" or "poly X1 Y1 X2 Y2 ...".
std::string ShapeText(const Shape& shape);

}  // namespace glimm
