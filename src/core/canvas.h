#pragma once

// What the slideshow and the effects draw with. The Win32 canvas carries each call out with GDI
// on a device context; the software canvas draws into a 32-bit frame buffer; the recording
// canvas logs every call (tests and `glimmtool effect-trace`).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/bitmap.h"
#include "core/geometry.h"
#include "core/text.h"

namespace glimm {

// A colour as 0x00BBGGRR (a Win32 COLORREF).
using ColorRef = uint32_t;
constexpr ColorRef kBlack = 0x000000;

struct FontSpec {
  String name = u"ＭＳ ゴシック";
  int sizePoints = 10;
  ColorRef color = 0x00FFFF;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// An elliptic or polygonal shape in canvas coordinates.
struct Shape {
  enum class Kind { Ellipse, Polygon };
  Kind kind = Kind::Ellipse;
  Rect box;                   // Ellipse: the ellipse inscribed in this rectangle
  std::vector<Point> points;  // Polygon: corners in order, filled with the alternate rule
  friend bool operator==(const Shape&, const Shape&) = default;
};

// A clipping region: one shape, optionally combined with a second by exclusive or.
struct ClipRegion {
  Shape shape;
  std::optional<Shape> xorWith;
  friend bool operator==(const ClipRegion&, const ClipRegion&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Fills the rectangle with a solid colour.
  virtual void FillRect(const Rect& rect, ColorRef color) = 0;
  // Copies the rectangle `source` of the bitmap to the same-sized rectangle at (x + source.left,
  // y + source.top): a plain source copy, limited to the part of `source` that lies inside the
  // bitmap and to the current clipping region.
  virtual void CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) = 0;
  // Several pieces of one step; canvases may draw them with fewer platform calls, the result
  // must equal CopyPiece for each in turn.
  virtual void CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
    for (const Rect& piece : pieces) CopyPiece(x, y, bitmap, piece);
  }
  // The last pieces of a reveal whose earlier pieces already show the rest of the bitmap at
  // (x, y): drawing the whole bitmap gives the same pixels, and canvases that pay for every call
  // do that. The default draws the pieces.
  virtual void CopyLastPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
    CopyPieces(x, y, bitmap, pieces);
  }
  // Draws the whole bitmap at (x, y) honouring its alpha channel and transparent colour.
  virtual void DrawBitmap(int x, int y, const Bitmap& bitmap) = 0;
  // Draws the whole bitmap at (x, y) blended over what the canvas shows with the constant
  // opacity alpha / 255 (also honouring the bitmap's transparency).
  virtual void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) = 0;
  // Selects a clipping region (null removes clipping).
  virtual void SetClip(const ClipRegion* region) = 0;
  // Text in the given font; with an opaque background the text cell is first filled black.
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void WriteText(int x, int y, const String& text, bool opaqueBackground) = 0;
  virtual Size TextExtent(const String& text) = 0;
  // Height of the current font in pixels, without sign.
  virtual int FontHeight() = 0;
  // Selects the bitmap's palette as a foreground palette and realises it.
  virtual void RealizePalette(const Bitmap& bitmap) = 0;
  // What the canvas shows in `area` (inside the canvas), read back into `target` as 32-bit pixels
  // of the area's size. False when the canvas cannot read back; `target` is then unspecified.
  virtual bool ReadPiece(const Rect& area, Bitmap& target) { return false; }
  // Returns once every drawing call so far has reached its pixels (GDI batches calls): before
  // another thread reads or writes pixels that this canvas drew from or into.
  virtual void Flush() {}
};

// Makes a canvas that draws into a bitmap (text written into the picture). The platform layer
// installs its own maker (a GDI DC on the DIB section on Windows); the default is the software
// canvas, which draws into 24- and 32-bit bitmaps only: for other formats it returns null.
using BitmapCanvasMaker = std::unique_ptr<Canvas> (*)(Bitmap& target);
void SetBitmapCanvasMaker(BitmapCanvasMaker maker);
std::unique_ptr<Canvas> MakeBitmapCanvas(Bitmap& target);

}  // namespace glimm
