/*
 * Draws fills, picture copies, blends and block-shaped text into the rows of a bitmap. Writing
 * goes through ForEachVisibleSpan, which cuts a rectangle to the target and the current clip and
 * hands out runs, so the pixel loops need no bounds checks of their own. Colours travel as
 * 0xAARRGGBB inside, while a ColorRef has red in its low byte. SetClip and SetFont leave state
 * that later drawing uses. MakeBitmapCanvas hands out this canvas unless another maker has been
 * set.
 */
#include "core/software_canvas.h"

#include <cstring>

#include <algorithm>
#include <cstdlib>

namespace glimm {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Swaps red and blue and makes the colour opaque: 0x00332211 becomes 0xFF112233.
uint32_t ColorRefToArgb(ColorRef c) {
  return kOpaque | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Drops the alpha, so the result can be compared with a 24-bit key colour.
uint32_t ArgbToColorRef(uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

int BytesPerPixel(const Bitmap& bmp) { return bmp.StorageBits() / 8; }

// The target always counts as opaque: a 24-bit pixel has no fourth byte to read, and that of a
// 32-bit pixel is ignored.
uint32_t ReadTarget(const uint8_t* p) {
  return kOpaque | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

void WriteTarget(uint8_t* p, int bytesPerPixel, uint32_t argb) {
  p[0] = static_cast<uint8_t>(argb);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb >> 16);
  if (bytesPerPixel == 4) p[3] = 0xFF;
}

uint32_t BlendChannel(uint32_t src, uint32_t dst, uint32_t alpha) {
  // For src 200, dst 100 and alpha 128 this is (25600 + 12700 + 127) / 255 = 150. Alpha 255 gives
  // exactly src, alpha 0 exactly dst.
  return (src * alpha + dst * (255 - alpha) + 127) / 255;
}

uint32_t Blend(uint32_t src, uint32_t dst, uint32_t alpha) {
  uint32_t out = kOpaque;
  for (int shift = 0; shift < 24; shift += 8)
    out |= BlendChannel((src >> shift) & 0xFF, (dst >> shift) & 0xFF, alpha) << shift;
  return out;
}

// ReadPixelArgb with the common 24- and 32-bit cases inlined: copies of whole pictures spend
// most of their time here.
inline uint32_t SourcePixel(const Bitmap& bmp, PixelFormat format, const uint8_t* row, int x) {
  if (format == PixelFormat::Bits24) {
    const uint8_t* p = row + 3 * x;
    return kOpaque | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
  if (format == PixelFormat::Bits32 && !bmp.AlphaMeaningful()) {
    const uint8_t* p = row + 4 * x;
    return kOpaque | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
  return ReadPixelArgb(bmp, row, x);
}

// The ideographic space U+3000 leaves its cell empty just as the plain space does.
bool IsBlankCharacter(char16_t c) { return c == u' ' || c == u'\u3000'; }
bool IsTrailingSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::unique_ptr<Canvas> MakeSoftwareBitmapCanvas(Bitmap& target) {
  if (!SoftwareCanvas::CanDrawInto(target)) return nullptr;
  return std::make_unique<SoftwareCanvas>(target);
}

BitmapCanvasMaker g_bitmapCanvasMaker = nullptr;

}  // namespace

// Works on absolute values, adds half the divisor and restores the sign at the end: -5 * 1 / 2
// becomes (5 + 1) / 2 = 3, then -3. The product is formed in 64 bits, since two ints can overflow
// 32. A zero divisor gives -1.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return -1;
  long long num = static_cast<long long>(a) * b;
  long long q =
      (std::llabs(num) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
  return static_cast<int>(((num < 0) != (c < 0)) ? -q : q);
}

SoftwareCanvas::SoftwareCanvas(Bitmap& target) : target_(target) {}

bool SoftwareCanvas::CanDrawInto(const Bitmap& target) {
  return !target.Empty() && target.Bits() != nullptr &&
         (target.Format() == PixelFormat::Bits24 || target.Format() == PixelFormat::Bits32);
}

// Visits rows from top to bottom and never passes an empty run. A target that cannot be drawn into
// gets no visits, which is what leaves it untouched.
template <typename Visit>
void SoftwareCanvas::ForEachVisibleSpan(const Rect& rect, Visit visit) const {
  if (!CanDraw()) return;
  Rect area = Intersect(rect, TargetRect());
  if (area.IsEmpty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    if (!clip_) {
      visit(y, area.left, area.right);
      continue;
    }
    for (const Span& span : clip_->RowSpans(y)) {
      int from = std::max(span.left, area.left), to = std::min(span.right, area.right);
      if (from < to) visit(y, from, to);
    }
  }
}

void SoftwareCanvas::FillRect(const Rect& rect, ColorRef color) {
  const uint32_t argb = ColorRefToArgb(color);
  const int bpp = BytesPerPixel(target_);
  ForEachVisibleSpan(rect, [&](int y, int from, int to) {
    uint8_t* row = target_.ScanLine(y);
    for (int x = from; x < to; ++x) WriteTarget(row + x * bpp, bpp, argb);
  });
}

bool SoftwareCanvas::ReadPiece(const Rect& area, Bitmap& target) {
  // An area that reaches even partly outside the target is refused, not cut. The clip plays no
  // part here, and the rows are copied with their alpha bytes as they are.
  if (target_.Format() != PixelFormat::Bits32 || area.IsEmpty() || Intersect(area, TargetRect()) != area)
    return false;
  if (!target.Create(area.Width(), area.Height(), PixelFormat::Bits32)) return false;
  for (int row = 0; row < area.Height(); ++row)
    std::memcpy(target.ScanLine(row), target_.ScanLine(area.top + row) + 4 * area.left,
                static_cast<size_t>(area.Width()) * 4);
  return true;
}

void SoftwareCanvas::CopyPiece(int x, int y, const Bitmap& bitmap, const Rect& source) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  // Here x and y say where the bitmap's own origin lands, not the corner of `source`: with x = 100
  // and source.left = 20, the first column drawn is 120. Cutting `source` to the bitmap therefore
  // shifts nothing.
  Rect inside = Intersect(source, {0, 0, bitmap.Width(), bitmap.Height()});
  if (inside.IsEmpty()) return;
  const int bpp = BytesPerPixel(target_);
  const PixelFormat format = bitmap.Format();
  ForEachVisibleSpan(inside.Offset(x, y), [&](int ty, int from, int to) {
    const uint8_t* src = bitmap.ScanLine(ty - y);
    uint8_t* dst = target_.ScanLine(ty);
    for (int tx = from; tx < to; ++tx)
      WriteTarget(dst + tx * bpp, bpp, SourcePixel(bitmap, format, src, tx - x));
  });
}

void SoftwareCanvas::DrawPixels(int x, int y, const Bitmap& bitmap, int constantAlpha,
                                bool honourTransparency) {
  if (bitmap.Empty() || bitmap.Bits() == nullptr) return;
  // Clamped before the pixels are combined, as a negative opacity would turn into a huge unsigned
  // number.
  const uint32_t constant = static_cast<uint32_t>(std::clamp(constantAlpha, 0, 255));
  const bool transparent = honourTransparency && bitmap.Transparent();
  const uint32_t key = bitmap.TransparentColor() & 0xFFFFFF;
  const int bpp = BytesPerPixel(target_);
  const PixelFormat format = bitmap.Format();
  const Rect picture{x, y, x + bitmap.Width(), y + bitmap.Height()};
  ForEachVisibleSpan(picture, [&](int ty, int from, int to) {
    const uint8_t* src = bitmap.ScanLine(ty - y);
    uint8_t* dst = target_.ScanLine(ty);
    for (int tx = from; tx < to; ++tx) {
      uint32_t s = SourcePixel(bitmap, format, src, tx - x);
      if (transparent && ArgbToColorRef(s) == key) continue;
      // The pixel's own alpha scales the constant one: 128 with 128 gives (16384 + 127) / 255 =
      // 64. Opaque pixels at constant 255 stay at 255 and skip the blend below.
      uint32_t a = ((s >> 24) * constant + 127) / 255;
      if (a == 0) continue;
      uint8_t* p = dst + tx * bpp;
      WriteTarget(p, bpp, a == 255 ? s : Blend(s, ReadTarget(p), a));
    }
  });
}

void SoftwareCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap) { DrawPixels(x, y, bitmap, 255, true); }

void SoftwareCanvas::DrawBitmapBlended(int x, int y, const Bitmap& bitmap, int alpha) {
  DrawPixels(x, y, bitmap, alpha, true);
}

void SoftwareCanvas::SetClip(const ClipRegion* region) {
  // The region is rasterised at once into spans of the target, so the canvas does not depend on
  // `region` after this call.
  if (region)
    clip_ = Region::FromClip(*region, TargetRect());
  else
    clip_.reset();
}

void SoftwareCanvas::SetFont(const FontSpec& font) { font_ = font; }

// 9 points give 12 pixels. The sign of the size is ignored, and the height is at least 1 even for
// size 0.
int SoftwareCanvas::FontHeight() { return std::max(1, std::abs(MulDivRound(font_.sizePoints, 96, 72))); }

int SoftwareCanvas::CharWidth() { return std::max(1, FontHeight() / 2); }

Size SoftwareCanvas::TextExtent(const String& text) {
  int cells = 0;
  // A surrogate pair takes one cell. WriteText skips units by the same test; the two must agree,
  // or background and underline would not match the blocks.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(i > 0 && IsTrailingSurrogate(text[i]))) ++cells;
  return {cells * CharWidth(), FontHeight()};
}

void SoftwareCanvas::WriteText(int x, int y, const String& text, bool opaqueBackground) {
  const int h = FontHeight(), cw = CharWidth();
  const Size extent = TextExtent(text);
  if (opaqueBackground) FillRect({x, y, x + extent.width, y + h}, kBlack);
  // For h = 16 and cw = 8 the block spans rows y + 4 to y + 14, inset by 2 columns, or by 1 when
  // bold. The max calls keep it at least one pixel high and wide for tiny fonts.
  const int glyphTop = y + h / 4, glyphBottom = std::max(glyphTop + 1, y + h - h / 8);
  const int inset = font_.bold ? cw / 8 : cw / 4;
  int cellLeft = x;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && IsTrailingSurrogate(text[i])) continue;
    if (!IsBlankCharacter(text[i]))
      FillRect(
          {cellLeft + inset, glyphTop, std::max(cellLeft + inset + 1, cellLeft + cw - inset), glyphBottom},
          font_.color);
    cellLeft += cw;
  }
  if (font_.underline) FillRect({x, y + h - 1, x + extent.width, y + h}, font_.color);
  if (font_.strikeOut) FillRect({x, y + h / 2, x + extent.width, y + h / 2 + 1}, font_.color);
}

void SetBitmapCanvasMaker(BitmapCanvasMaker maker) { g_bitmapCanvasMaker = maker; }

// Without a maker set, the result is null for a target the software canvas cannot draw into, so
// callers must check it.
std::unique_ptr<Canvas> MakeBitmapCanvas(Bitmap& target) {
  return g_bitmapCanvasMaker ? g_bitmapCanvasMaker(target) : MakeSoftwareBitmapCanvas(target);
}

}  // namespace glimm
