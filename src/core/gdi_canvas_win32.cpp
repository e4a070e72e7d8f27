#include "core/gdi_canvas_win32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ui_font_win32.h"
#include "core/wide_win32.h"
#include "core/dib_store_win32.h"
#include "core/piece_bands.h"
#include "core/region_raster.h"

namespace glimm {

namespace {

RECT ToRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

GdiObject<HRGN> MakeRegion(const Shape& shape) {
  if (shape.kind == Shape::Kind::Ellipse) {
    RECT box = ToRect(shape.box);
    return GdiObject<HRGN>(CreateEllipticRgnIndirect(&box));
  }
  std::vector<POINT> points;
  points.reserve(shape.points.size());
  for (const Point& p : shape.points) points.push_back({p.x, p.y});
  if (points.size() < 3) return GdiObject<HRGN>(CreateRectRgn(0, 0, 0, 0));
  return GdiObject<HRGN>(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE));
}

// GDI keeps region coordinates within 27 bits; a shape beyond them cannot be made into a GDI
// region directly.
bool FitsGdiRegion(const Shape& shape) {
  constexpr long long kLimit = 1LL << 27;
  auto fits = [](long long v) { return v > -kLimit && v < kLimit; };
  if (shape.kind == Shape::Kind::Ellipse)
    return fits(shape.box.left) && fits(shape.box.top) && fits(shape.box.right) && fits(shape.box.bottom);
  for (const Point& p : shape.points)
    if (!fits(p.x) || !fits(p.y)) return false;
  return true;
}

GdiObject<HRGN> MakeGdiClip(const ClipRegion& clip) {
  if (!FitsGdiRegion(clip.shape) || (clip.xorWith && !FitsGdiRegion(*clip.xorWith))) return {};
  GdiObject<HRGN> first = MakeRegion(clip.shape);
  if (!first || !clip.xorWith) return first;
  GdiObject<HRGN> second = MakeRegion(*clip.xorWith);
  if (!second || CombineRgn(first.Get(), first.Get(), second.Get(), RGN_XOR) == ERROR) return {};
  return first;
}

// A region of the rectangles within `bound`; GDI merges them one by one, so a region of
// thousands costs far more than one of a few dozen.
GdiObject<HRGN> RegionOfRects(const std::vector<RECT>& rects, const RECT& bound) {
  std::vector<uint8_t> storage(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(storage.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  data->rdh.rcBound = bound;
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return GdiObject<HRGN>(ExtCreateRegion(nullptr, static_cast<DWORD>(storage.size()), data));
}

// The clip rasterised by our own code over the part of the DC that can be drawn, one rectangle
// per span: for shapes GDI cannot take.
GdiObject<HRGN> MakeRasterClip(HDC dc, const ClipRegion& clip) {
  RECT box{};
  GetClipBox(dc, &box);
  Region region = Region::FromClip(clip, {box.left, box.top, box.right, box.bottom});
  std::vector<RECT> rects;
  for (int y = box.top; y < box.bottom; ++y)
    for (const Span& span : region.RowSpans(y)) rects.push_back({span.left, y, span.right, y + 1});
  return RegionOfRects(rects, box);
}

// The runs of a band, moved by (x, y), as one region.
GdiObject<HRGN> BandRegion(const PieceBand& band, int x, int y) {
  std::vector<RECT> rects;
  rects.reserve(band.runs.size());
  for (const Rect& run : band.runs) rects.push_back(ToRect(run.Offset(x, y)));
  return RegionOfRects(rects, ToRect(band.Bounds().Offset(x, y)));
}

// A 32-bit premultiplied copy of the bitmap for AlphaBlend: straight alpha is multiplied in,
// the transparent colour becomes fully transparent, everything else is opaque.
GdiObject<HBITMAP> PremultipliedCopy(const Bitmap& bitmap) {
  DibInfo info;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = bitmap.Width();
  info.header.biHeight = bitmap.Height();
  info.header.biPlanes = 1;
  info.header.biBitCount = 32;
  info.header.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject<HBITMAP> copy(CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!copy) return copy;
  const bool transparent = bitmap.Transparent();
  const uint32_t key = bitmap.TransparentColor() & 0xFFFFFF;
  const size_t stride = static_cast<size_t>(bitmap.Width()) * 4;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* src = bitmap.ScanLine(y);
    uint8_t* dst = static_cast<uint8_t*>(bits) + stride * static_cast<size_t>(bitmap.Height() - 1 - y);
    for (int x = 0; x < bitmap.Width(); ++x, dst += 4) {
      uint32_t argb = ReadPixelArgb(bitmap, src, x);
      uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      uint32_t a = argb >> 24;
      if (transparent && (r | (g << 8) | (b << 16)) == key) a = 0;
      dst[0] = static_cast<uint8_t>((b * a + 127) / 255);
      dst[1] = static_cast<uint8_t>((g * a + 127) / 255);
      dst[2] = static_cast<uint8_t>((r * a + 127) / 255);
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  return copy;
}

}  // namespace

bool IsJapaneseFontName(const String& name) {
  for (char16_t c : name) {
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      return true;
  }
  return false;
}

GdiCanvas::GdiCanvas(HDC dc) : dc_(dc) {}

GdiCanvas::~GdiCanvas() {
  if (paletteSelected_) SelectPalette(dc_, originalPalette_, FALSE);
}

void GdiCanvas::FillRect(const Rect& rect, ColorRef color) {
  if (rect.IsEmpty()) return;
  GdiObject<HBRUSH> brush(CreateSolidBrush(color));
  RECT r = ToRect(rect);
  if (brush) ::FillRect(dc_, &r, brush.Get());
}

SelectionGuard GdiCanvas::SelectSource(const Bitmap& bitmap) {
  HBITMAP handle = static_cast<HBITMAP>(bitmap.NativeHandle());
  if (!handle) return {};
  if (!sourceDc_) sourceDc_ = MemoryDc(dc_);
  if (!sourceDc_) return {};
  return SelectionGuard(sourceDc_.Get(), handle);
}

void GdiCanvas::CopyRect(int x, int y, const Bitmap& bitmap, const Rect& source) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  const SelectionGuard selected = SelectSource(bitmap);
  CopyRectFrom(SourceDc(selected), x, y, bitmap, source);
}

void GdiCanvas::CopyRectFrom(HDC from, int x, int y, const Bitmap& bitmap, const Rect& source) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  const Rect src = Intersect(source, {0, 0, bitmap.Width(), bitmap.Height()});
  if (src.IsEmpty()) return;
  if (from) {
    BitBlt(dc_, x + src.left, y + src.top, src.Width(), src.Height(), from, src.left, src.top, SRCCOPY);
    return;
  }
  DibInfo info;
  if (!DescribeBitmap(bitmap, info)) return;
  // Bottom-up rows: the source's y counts from the bottom row.
  SetDIBitsToDevice(dc_, x + src.left, y + src.top, static_cast<DWORD>(src.Width()),
                    static_cast<DWORD>(src.Height()), src.left, bitmap.Height() - src.bottom, 0,
                    static_cast<UINT>(bitmap.Height()), bitmap.Bits(), info.Info(), DIB_RGB_COLORS);
}

void GdiCanvas::CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) {
  CopyRect(x, y, bitmap, source);
}

// Up to this many pieces a step draws one BitBlt per piece. Beyond it (effect 1's thousands of
// cells) each band of pieces sharing their rows goes through one clip region and one BitBlt:
// every GDI call costs about a microsecond (a kernel call on Windows), while a region of a few
// dozen rectangles is cheap to build. One region of all the pieces would not be: GDI merges the
// rectangles one by one, which takes over 100 ms for 14,000 of them under Wine.
constexpr size_t kPiecesDrawnOneByOne = 100;
// A band of this few runs is drawn run by run.
constexpr size_t kRunsDrawnOneByOne = 3;

void GdiCanvas::CopyPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
  if (pieces.empty() || bitmap.Empty() || bitmap.Bits() == nullptr) return;
  const SelectionGuard selected = SelectSource(bitmap);
  HDC from = SourceDc(selected);
  if (from && pieces.size() > kPiecesDrawnOneByOne && CopyBands(x, y, from, bitmap, pieces)) return;
  for (const Rect& piece : pieces) CopyRectFrom(from, x, y, bitmap, piece);
}

// One BitBlt of the whole picture instead of thousands of pieces.
void GdiCanvas::CopyLastPieces(int x, int y, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
  if (pieces.empty()) return;
  CopyRect(x, y, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

bool GdiCanvas::CopyBands(int x, int y, HDC from, const Bitmap& bitmap, const std::vector<Rect>& pieces) {
  // A clip region already in the DC limits every band, and is put back afterwards.
  GdiObject<HRGN> outer(CreateRectRgn(0, 0, 0, 0));
  if (!outer) return false;
  const int hadClip = GetClipRgn(dc_, outer.Get());
  if (hadClip < 0) return false;
  auto blitRun = [&](const Rect& run) {
    BitBlt(dc_, x + run.left, y + run.top, run.Width(), run.Height(), from, run.left, run.top, SRCCOPY);
  };
  for (const PieceBand& band : GroupPiecesIntoBands(pieces, {0, 0, bitmap.Width(), bitmap.Height()})) {
    GdiObject<HRGN> clip;
    if (band.runs.size() > kRunsDrawnOneByOne) clip = BandRegion(band, x, y);
    if (clip && hadClip == 1 && CombineRgn(clip.Get(), clip.Get(), outer.Get(), RGN_AND) == ERROR) clip = {};
    if (!clip) {
      SelectClipRgn(dc_, hadClip == 1 ? outer.Get() : nullptr);
      for (const Rect& run : band.runs) blitRun(run);
      continue;
    }
    SelectClipRgn(dc_, clip.Get());
    blitRun(band.Bounds());
  }
  SelectClipRgn(dc_, hadClip == 1 ? outer.Get() : nullptr);
  return true;
}

bool GdiCanvas::ReadPiece(const Rect& area, Bitmap& target) {
  if (area.IsEmpty() || !target.Create(area.Width(), area.Height(), PixelFormat::Bits32)) return false;
  HBITMAP handle = static_cast<HBITMAP>(target.NativeHandle());
  if (!handle) return false;
  MemoryDc to(dc_);
  if (!to) return false;
  SelectionGuard selected(to.Get(), handle);
  if (!selected.Selected()) return false;
  const bool read =
      BitBlt(to.Get(), 0, 0, area.Width(), area.Height(), dc_, area.left, area.top, SRCCOPY) != FALSE;
  // The pixels are read next, maybe on another thread: GDI's batch must have written them.
  GdiFlush();
  return read;
}

void GdiCanvas::Flush() { GdiFlush(); }

void GdiCanvas::BlendOver(int x, int y, const Bitmap& bitmap, int alpha) {
  GdiObject<HBITMAP> copy = PremultipliedCopy(bitmap);
  if (!copy) return;
  MemoryDc from(dc_);
  if (!from) return;
  SelectionGuard selected(from.Get(), copy.Get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  AlphaBlend(dc_, x, y, bitmap.Width(), bitmap.Height(), from.Get(), 0, 0, bitmap.Width(), bitmap.Height(),
             blend);
}

void GdiCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  // Transparency goes through the same premultiplied copy as alpha rather than TransparentBlt,
  // which compares colours after conversion to the screen's format (on a 16-bit screen
  // neighbouring colours would vanish too).
  bool alpha = bitmap.AlphaMeaningful() && bitmap.Format() == PixelFormat::Bits32;
  if (alpha || bitmap.Transparent())
    BlendOver(x, y, bitmap, 255);
  else
    CopyRect(x, y, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

void GdiCanvas::DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == 0) return;
  bool perPixel =
      (bitmap.AlphaMeaningful() && bitmap.Format() == PixelFormat::Bits32) || bitmap.Transparent();
  if (!perPixel && alpha == 255) {
    // Full opacity gives the picture itself: a plain copy, several times cheaper than a blend.
    CopyRect(x, y, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
    return;
  }
  const SelectionGuard selected = perPixel ? SelectionGuard() : SelectSource(bitmap);
  HDC from = SourceDc(selected);
  if (!from) {
    BlendOver(x, y, bitmap, alpha);
    return;
  }
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
  AlphaBlend(dc_, x, y, bitmap.Width(), bitmap.Height(), from, 0, 0, bitmap.Width(), bitmap.Height(), blend);
}

// GDI copies the region into the DC, so ours are deleted as soon as they are selected. When no
// region can be made, an empty one is selected: drawing nothing is better than drawing the
// whole picture unclipped.
void GdiCanvas::SetClip(const ClipRegion* region) {
  if (!region) {
    SelectClipRgn(dc_, nullptr);
    return;
  }
  GdiObject<HRGN> clip = MakeGdiClip(*region);
  if (!clip) {
    SelectClipRgn(dc_, nullptr);  // the raster covers what the DC shows without a clip
    clip = MakeRasterClip(dc_, *region);
  }
  if (!clip) clip = GdiObject<HRGN>(CreateRectRgn(0, 0, 0, 0));
  SelectClipRgn(dc_, clip.Get());
}

void GdiCanvas::SetFont(const FontSpec& wanted) {
  LOGFONTW lf = LogFontOf(wanted, GetDeviceCaps(dc_, LOGPIXELSY));
  if (IsJapaneseFontName(wanted.name)) lf.lfCharSet = SHIFTJIS_CHARSET;
  GdiObject<HFONT> font(CreateFontIndirectW(&lf));
  if (!font) return;
  if (fontSelection_.Selected())
    SelectObject(dc_, font.Get());  // the guard keeps the DC's original font for the end
  else
    fontSelection_ = SelectionGuard(dc_, font.Get());
  font_ = std::move(font);
  fontHeight_ = std::abs(static_cast<int>(lf.lfHeight));
  SetTextColor(dc_, wanted.color);
}

void GdiCanvas::EnsureFont() {
  if (!font_) SetFont(FontSpec{});
}

void GdiCanvas::WriteText(int x, int y, const String& text, bool opaqueBackground) {
  EnsureFont();
  SetBkMode(dc_, opaqueBackground ? OPAQUE : TRANSPARENT);
  SetBkColor(dc_, RGB(0, 0, 0));
  TextOutW(dc_, x, y, WidePtr(text), static_cast<int>(text.size()));
}

Size GdiCanvas::TextExtent(const String& text) {
  EnsureFont();
  SIZE size{};
  GetTextExtentPoint32W(dc_, WidePtr(text), static_cast<int>(text.size()), &size);
  return {size.cx, size.cy};
}

int GdiCanvas::FontHeight() {
  EnsureFont();
  return fontHeight_;
}

void GdiCanvas::RealizePalette(const Bitmap& bitmap) {
  if (!bitmap.HasPalette()) return;
  const auto& entries = bitmap.Palette();
  const size_t count = std::min<size_t>(entries.size(), 256);
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(count);
  for (size_t i = 0; i < count; ++i)
    logical->palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue, 0};
  GdiObject<HPALETTE> palette(CreatePalette(logical));
  if (!palette) return;
  HPALETTE previous = SelectPalette(dc_, palette.Get(), FALSE);
  if (!previous) return;
  if (!paletteSelected_) {
    originalPalette_ = previous;
    paletteSelected_ = true;
  }
  ::RealizePalette(dc_);
  palette_ = std::move(palette);  // the one selected before is no longer in the DC: delete it
}

}  // namespace glimm
