/*
 * Computes which rectangles of the picture appear in one step of six reveals. Everything is
 * derived from the step number, the step count and the size, so steps can be computed in any
 * order. Sizes are divided into bands or strips and by the step count, rounding up, and a step's
 * pieces are shifted by (step - 1) times the amount per step. Rounding up lets pieces overlap or
 * pass the picture's edge, and clipping is left to the caller.
 */
#include "effects/rect_effects.h"

#include <cstdint>

#include "effects/reveal_math.h"

namespace glimm {

using reveal::Centre;
using reveal::MakeRect;
using reveal::Up;
using reveal::ValidReveal;

namespace {

constexpr int kBands = 20;

// Effect 4's columns (or, turned, effect 5's rows): blocks of g from the centre, each drawn as
// twenty strips of v. The far strip starts at the mirror of the near strip's left edge, not its
// right edge, which is why the far side stops short of the picture's edge at some sizes.
struct CentreStrips {
  // The declaration order matters: members are initialised in it, and strip is computed from
  // block.
  int64_t centre, block, strip;
  // For an extent of 800 and 10 frames centre is 400, block 40 and strip 2, so step 1 has near
  // strips from 400 to 440 and far ones from 362 to 402. A block of 1 to 19 still gives strips 1
  // wide, and the twenty of them then reach into the blocks of later steps.
  CentreStrips(int64_t extent, int frames)
      : centre(Centre(extent)), block(Up(Centre(extent), frames)), strip((block + 19) / 20) {}
  int64_t Near(int step, int i) const { return centre + (step - 1) * block + i * strip; }
  int64_t Far(int step, int i) const { return centre - (step - 1) * block - i * strip; }
};

Rect Column(int64_t left, int64_t width, int64_t height) { return MakeRect(left, 0, left + width, height); }
Rect Row(int64_t top, int64_t height, int64_t width) { return MakeRect(0, top, width, top + height); }

}  // namespace

std::vector<Rect> HorizontalLinesPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const int64_t band = (int64_t{height} + 19) / 20;
  // For height 100 and 2 frames band is 5 and perStep 3: step 2 draws rows 3 to 6 of the first
  // band, running one row into the second, which has that row since step 1.
  const int64_t perStep = Up(band, frames);
  for (int k = 0; k < kBands; ++k)
    pieces.push_back(MakeRect(0, k * band + (step - 1) * perStep, width, k * band + step * perStep));
  return pieces;
}

std::vector<Rect> VerticalLinesPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const int64_t cx = Centre(width);
  const int64_t stripe = (cx + 9) / 10;
  const int64_t perStep = Up(stripe, frames);
  // A stripe is a tenth of the half width, yet twenty are drawn on each side. At width 100 with 5
  // frames, column 0 comes only from k = 10 in step 1; higher k fall outside the picture.
  for (int k = 0; k < kBands; ++k) {
    pieces.push_back(
        MakeRect(cx + k * stripe + (step - 1) * perStep, 0, cx + k * stripe + step * perStep, height));
    pieces.push_back(Column(cx - k * stripe - (step - 1) * perStep, perStep, height));
  }
  return pieces;
}

std::vector<Rect> CentreHorizontalPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const CentreStrips cols(width, frames);
  for (int i = 0; i < kBands; ++i) {
    pieces.push_back(Column(cols.Near(step, i), cols.strip, height));
    pieces.push_back(Column(cols.Far(step, i), cols.strip, height));
  }
  return pieces;
}

std::vector<Rect> CentreVerticalPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const CentreStrips rows(height, frames);
  for (int i = 0; i < kBands; ++i) {
    pieces.push_back(Row(rows.Near(step, i), rows.strip, width));
    pieces.push_back(Row(rows.Far(step, i), rows.strip, width));
  }
  return pieces;
}

std::vector<Rect> CentreFourWaysPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const CentreStrips cols(width, frames);
  const CentreStrips rows(height, frames);
  for (int i = 0; i < kBands; ++i) {
    pieces.push_back(Column(cols.Near(step, i), cols.strip, height));
    pieces.push_back(Column(cols.Far(step, i), cols.strip, height));
    pieces.push_back(Row(rows.Near(step, i), rows.strip, width));
    pieces.push_back(Row(rows.Far(step, i), rows.strip, width));
  }
  return pieces;
}

std::vector<Rect> SquareRingsPieces(int step, int frames, int width, int height) {
  std::vector<Rect> pieces;
  if (!ValidReveal(step, frames, width, height)) return pieces;
  const int64_t cx = Centre(width), cy = Centre(height);
  const int64_t gW = (cx + 19) / 20, gH = (cy + 19) / 20;
  const int64_t sW = Up(gW, frames), sH = Up(gH, frames);
  for (int i = 0; i < kBands; ++i) {
    // dx and dy are the ring's distances from the centre. For 400 x 400 and 5 frames, ring 3 in
    // step 2 has dx = 30 + 2 = 32, so its top band is 168 168 233 170.
    const int64_t dx = i * gW + (step - 1) * sW;
    const int64_t dy = i * gH + (step - 1) * sH;
    // The box spans cx - dx .. cx + dx inclusive; the right and bottom bands end one short of it.
    pieces.push_back(MakeRect(cx - dx, cy - dy, cx + dx + 1, cy - dy + sH));
    pieces.push_back(MakeRect(cx + dx - sW, cy - dy, cx + dx, cy + dy + 1));
    pieces.push_back(MakeRect(cx - dx, cy + dy - sH, cx + dx + 1, cy + dy));
    pieces.push_back(MakeRect(cx - dx, cy - dy, cx - dx + sW, cy + dy + 1));
  }
  return pieces;
}

}  // namespace glimm
