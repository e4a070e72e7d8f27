#include "shell/area_compose.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/tick_gate.h"
#include "shell/blur_fill.h"

namespace glimm {

namespace {

bool CopiesWholeRows(const Bitmap& picture) {
  return picture.Format() == PixelFormat::Bits32 && !picture.AlphaMeaningful() && !picture.Transparent();
}

// Draws `placed` into the 32-bit target, cut at its edges.
void DrawPicture(const PlacedPicture& placed, Bitmap& target) {
  const Bitmap& picture = *placed.picture;
  const Rect onTarget = Intersect(Rect{placed.rect.left, placed.rect.top, placed.rect.left + picture.Width(),
                                       placed.rect.top + picture.Height()},
                                  Rect{0, 0, target.Width(), target.Height()});
  if (onTarget.IsEmpty()) return;
  const int sx = onTarget.left - placed.rect.left;
  for (int y = onTarget.top; y < onTarget.bottom; ++y) {
    if (y % 64 == 0) GiveWayToTicks();
    const int py = y - placed.rect.top;
    uint8_t* out = target.ScanLine(y) + static_cast<ptrdiff_t>(onTarget.left) * 4;
    if (CopiesWholeRows(picture)) {
      std::memcpy(out, picture.ScanLine(py) + static_cast<ptrdiff_t>(sx) * 4,
                  static_cast<size_t>(onTarget.Width()) * 4);
      for (int x = 0; x < onTarget.Width(); ++x) out[x * 4 + 3] = 255;
      continue;
    }
    for (int x = 0; x < onTarget.Width(); ++x) {
      const uint32_t argb = picture.PixelArgb(sx + x, py);
      if (picture.Transparent() && (argb & 0xFFFFFF) == (((picture.TransparentColor() & 0xFF) << 16) |
                                                         (picture.TransparentColor() & 0xFF00) |
                                                         ((picture.TransparentColor() >> 16) & 0xFF)))
        continue;
      const uint32_t alpha = picture.AlphaMeaningful() ? argb >> 24 : 255;
      out[x * 4 + 0] = static_cast<uint8_t>((argb & 0xFF) * alpha / 255);
      out[x * 4 + 1] = static_cast<uint8_t>(((argb >> 8) & 0xFF) * alpha / 255);
      out[x * 4 + 2] = static_cast<uint8_t>(((argb >> 16) & 0xFF) * alpha / 255);
      out[x * 4 + 3] = 255;
    }
  }
}

}  // namespace

bool ComposeOnArea(Size area, std::span<const PlacedPicture> pictures, std::span<const Rect> cells,
                   bool blurredFill, Bitmap& target) {
  Bitmap composed;
  if (!composed.Create(area.width, area.height, PixelFormat::Bits32)) return false;
  if (blurredFill) {
    std::vector<FillPiece> pieces;
    std::vector<Rect> keep;
    for (size_t i = 0; i < pictures.size(); ++i) {
      if (!pictures[i].picture) continue;
      const Rect cell = i < cells.size() ? cells[i] : Rect{0, 0, area.width, area.height};
      pieces.push_back({pictures[i].picture, cell});
      keep.push_back(pictures[i].rect);
    }
    const Bitmap fill = MakeBlurredFill(area, pieces);
    // Without the small copy the bands stay black.
    PaintFillOutside(composed, fill, keep);
  }
  for (const PlacedPicture& placed : pictures)
    if (placed.picture) DrawPicture(placed, composed);
  target = std::move(composed);
  return true;
}

bool FillAreaAround(Bitmap& picture, Size area) {
  if (picture.Empty() || (picture.Width() >= area.width && picture.Height() >= area.height)) return true;
  const int x = (area.width - picture.Width()) / 2, y = (area.height - picture.Height()) / 2;
  const PlacedPicture placed[] = {{&picture, {x, y, x + picture.Width(), y + picture.Height()}}};
  Bitmap composed;
  if (!ComposeOnArea(area, placed, {}, true, composed)) return false;
  picture = std::move(composed);
  return true;
}

}  // namespace glimm
