#include "shell/pair_plan.h"

namespace glimm {

namespace {

bool WiderThanTall(Size s) { return s.width > 0 && s.height > 0 && s.width > s.height; }
bool TallerThanWide(Size s) { return s.width > 0 && s.height > 0 && s.height > s.width; }

}  // namespace

Size UprightSize(Size stored, int orientation) {
  if (orientation >= 5 && orientation <= 8) return {stored.height, stored.width};
  return stored;
}

PairAxis PairFor(Size monitor, Size first, Size second) {
  if (WiderThanTall(monitor) && TallerThanWide(first) && TallerThanWide(second)) return PairAxis::SideBySide;
  if (TallerThanWide(monitor) && WiderThanTall(first) && WiderThanTall(second)) return PairAxis::Stacked;
  return PairAxis::None;
}

PartnerChoice PartnerOf(const SlideCursor& cursorAfterFirst, int32_t firstPosition, int32_t count) {
  if (count < 2 || firstPosition < 0 || firstPosition >= count) return {};
  if (cursorAfterFirst.order == 0)
    return {PartnerSource::Position, firstPosition + 1 < count ? firstPosition + 1 : 0};
  if (cursorAfterFirst.fUseRandTbl != 0) {
    // The pass ended with the first: the table was shuffled again, and its next entry belongs to
    // the next pass.
    if (firstPosition + 1 >= count) return {};
    return {PartnerSource::Position, firstPosition + 1};
  }
  return {PartnerSource::NextDraw, -1};
}

}  // namespace glimm
