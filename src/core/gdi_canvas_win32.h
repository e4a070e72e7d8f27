#pragma once

// The canvas on a GDI device context: the form's window DC, a memory DC on a DIB section, or
// an off-screen surface.
//
// Threads: a canvas is used by the thread that made it, only. A bitmap it copies from is selected
// into its memory DC for the length of one call and taken out again before the call returns, so
// any thread may free a bitmap whenever no call of the canvas is drawing it.

#include <optional>

#include "core/gdi_handles_win32.h"
#include "core/canvas.h"

namespace glimm {

class GdiCanvas : public Canvas {
 public:
  // The DC stays the caller's; the canvas restores the font and palette it selected into it
  // when it is destroyed.
  explicit GdiCanvas(HDC dc);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  HDC Dc() const { return dc_; }

  void FillRect(const Rect& rect, ColorRef color) override;
  void CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) override;
  void CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) override;
  void CopyLastPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) override;
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
  void DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) override;
  void SetClip(const ClipRegion* region) override;
  void SetFont(const FontSpec& font) override;
  void WriteText(int x, int y, const String& text, bool opaqueBackground) override;
  Size TextExtent(const String& text) override;
  int FontHeight() override;
  void RealizePalette(const Bitmap& bitmap) override;
  bool ReadPiece(const Rect& area, Bitmap& target) override;
  void Flush() override;

 private:
  HDC dc_;
  // Holds the bitmap copied from during one call (made once, kept for the canvas's life).
  MemoryDc sourceDc_;
  GdiObject<HFONT> font_;
  SelectionGuard fontSelection_;
  int fontHeight_ = 0;
  GdiObject<HPALETTE> palette_;
  HPALETTE originalPalette_ = nullptr;
  bool paletteSelected_ = false;

  // Selects the bitmap into the source DC until the guard goes; not selected when it has no DIB
  // section (or it is selected elsewhere): those are drawn from their pixel memory instead.
  SelectionGuard SelectSource(const Bitmap& bitmap);
  HDC SourceDc(const SelectionGuard& selected) const {
    return selected.Selected() ? sourceDc_.Get() : nullptr;
  }
  void CopyRect(int x, int y, const Bitmap& bitmap, const Rect& source);
  // From the source DC when there is one, else from the pixel memory.
  void CopyRectFrom(HDC from, int x, int y, const Bitmap& bitmap, const Rect& source);
  // Many pieces, band by band through clip regions; false when the DC's clip cannot be read.
  bool CopyBands(int x, int y, HDC from, const Bitmap& bitmap, const std::vector<Rect>& pieces);
  void BlendOver(int x, int y, const Bitmap& bitmap, int alpha);
  void EnsureFont();
};

// True when the font name needs the Japanese character set (kana, kanji or full-width forms).
bool IsJapaneseFontName(const String& name);

}  // namespace glimm
