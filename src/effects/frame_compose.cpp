/*
 * Composes a reveal step in memory by copying or blending whole 32-bit rows. The frame gets its
 * starting content from FillFrame where it needs one, is brought up to date by ApplyPatches, and
 * then takes the step from BlendIntoFrame or CopyPiecesIntoFrame. The frame may be larger than the
 * picture, so row lengths come from the picture or the patch.
 */
#include "effects/frame_compose.h"

#include <cstring>

#include "core/constant_blend.h"

namespace glimm {

namespace {

constexpr int kPixelBytes = 4;

}  // namespace

void FillFrame(Bitmap& frame, const Bitmap* source, int w, int h) {
  const size_t bytes = static_cast<size_t>(w) * kPixelBytes;
  for (int row = 0; row < h; ++row) {
    if (source)
      std::memcpy(frame.ScanLine(row), source->ScanLine(row), bytes);
    else
      std::memset(frame.ScanLine(row), 0, bytes);
  }
}

void ApplyPatches(Bitmap& frame, const std::vector<FramePatch>& patches) {
  // Patches go in list order, so where two overlap the later one stays.
  for (const FramePatch& patch : patches) {
    const size_t bytes = static_cast<size_t>(patch.at.Width()) * kPixelBytes;
    for (int row = 0; row < patch.at.Height(); ++row)
      std::memcpy(frame.ScanLine(patch.at.top + row) + static_cast<size_t>(patch.at.left) * kPixelBytes,
                  patch.pixels.ScanLine(row), bytes);
  }
}

void BlendIntoFrame(Bitmap& frame, const Bitmap& picture, int alpha, bool frameBlack) {
  const int bytes = picture.Width() * kPixelBytes;
  for (int row = 0; row < picture.Height(); ++row) {
    if (frameBlack)
      BlendConstantOverBlackRow(frame.ScanLine(row), picture.ScanLine(row), bytes, alpha);
    else
      BlendConstantRow(frame.ScanLine(row), picture.ScanLine(row), bytes, alpha);
  }
}

void CopyPiecesIntoFrame(Bitmap& frame, const Bitmap& picture, const std::vector<Rect>& pieces) {
  const Rect whole{0, 0, picture.Width(), picture.Height()};
  for (const Rect& piece : pieces) {
    // Cells at the right and bottom can reach past the picture: at width 12 the third cell spans
    // 10 to 15 and is cut to 10 to 12, which is 8 bytes at byte offset 40.
    const Rect part = Intersect(piece, whole);
    if (part.IsEmpty()) continue;
    const size_t offset = static_cast<size_t>(part.left) * kPixelBytes;
    const size_t bytes = static_cast<size_t>(part.Width()) * kPixelBytes;
    for (int row = part.top; row < part.bottom; ++row)
      std::memcpy(frame.ScanLine(row) + offset, picture.ScanLine(row) + offset, bytes);
  }
}

}  // namespace glimm
