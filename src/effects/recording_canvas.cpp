/*
 * Turns drawing calls into text lines that can be compared. The overrides format their arguments
 * through RectText, ShapeText and At and hand the result to Add, which appends to lines_; Text
 * joins those lines. Fonts and palette realizations write no line: SetFont only changes what the
 * text measurements return, and RealizePalette only raises a counter.
 */
#include "effects/recording_canvas.h"

#include <algorithm>

namespace glimm {

namespace {

// The leading space belongs to the suffix, so a line drawn at (0, 0) gets no trailing blank.
std::string At(int x, int y) {
  if (x == 0 && y == 0) return {};
  return " at " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

std::string RectText(const Rect& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
         std::to_string(rect.bottom);
}

std::string ShapeText(const Shape& shape) {
  if (shape.kind == Shape::Kind::Ellipse) return "ellipse " + RectText(shape.box);
  std::string text = "poly";
  for (const Point& p : shape.points) text += " " + std::to_string(p.x) + " " + std::to_string(p.y);
  return text;
}

std::string RecordingCanvas::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

void RecordingCanvas::FillRect(const Rect& rect, ColorRef color) {
  Add("fill " + RectText(rect) + (color == kBlack ? std::string() : " colour " + std::to_string(color)));
}

void RecordingCanvas::CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) {
  Add("copy " + RectText(source) + At(x, y));
}

void RecordingCanvas::CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
  // An empty list leaves no line, so such a call does not show in the trace.
  for (const Rect& piece : pieces) CopyPiece(x, y, bitmap, piece);
}

void RecordingCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap) { Add("draw" + At(x, y)); }

void RecordingCanvas::DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) {
  Add("blend " + std::to_string(alpha) + At(x, y));
}

void RecordingCanvas::SetClip(const ClipRegion* region) {
  if (!region) return Add("clip none");
  std::string line = "clip " + ShapeText(region->shape);
  if (region->xorWith) line += " xor " + ShapeText(*region->xorWith);
  Add(line);
}

void RecordingCanvas::SetFont(const FontSpec& font) { font_ = font; }

void RecordingCanvas::WriteText(int x, int y, const String& text, bool opaqueBackground) {
  // Unlike a copy, text prints its position even at 0 0; opaqueBackground is not recorded.
  Add("text " + std::to_string(x) + " " + std::to_string(y) + " " + StringToUtf8(text));
}

// Text is measured as one point-size-wide cell per code unit, two point sizes high: no font is
// involved, so layouts computed from it are the same on every machine.
Size RecordingCanvas::TextExtent(const String& text) {
  // Point sizes below 1 count as 1; three code units at 10 points measure 30 by 20.
  return {static_cast<int>(text.size()) * std::max(1, font_.sizePoints), FontHeight()};
}

int RecordingCanvas::FontHeight() { return std::max(1, font_.sizePoints) * 2; }

void RecordingCanvas::RealizePalette(const Bitmap& bitmap) { ++paletteRealizations_; }

void RecordingCanvas::Step(int step) { Add("step " + std::to_string(step)); }
void RecordingCanvas::Tone(int code) { Add("tone " + std::to_string(code)); }
void RecordingCanvas::Palette() { Add("palette"); }

}  // namespace glimm
