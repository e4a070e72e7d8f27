#pragma once

// Which pictures are shown two at a time: two portrait photos side by side on a monitor wider
// than tall, two landscape photos one above the other on a monitor taller than wide. Decided
// from each file's upright size (the header's size, turned by its orientation) before either
// picture is decoded, and from the show's order: the partner is always the very next picture of
// the order, so pairing never changes which pictures come or in what order.
//
// Pure; any thread.

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "shell/slide_list.h"

namespace glimm {

enum class PairAxis { None, SideBySide, Stacked };

// The upright size of a picture stored as `stored` with that Exif orientation (5 to 8 swap the
// sides).
Size UprightSize(Size stored, int orientation);

// How two pictures of these upright sizes go together on a monitor of that size: side by side
// when the monitor is wider than tall and both pictures are taller than wide, stacked when the
// monitor is taller than wide and both pictures are wider than tall; None otherwise (a square
// monitor or picture, an empty size: a size that could not be read).
PairAxis PairFor(Size monitor, Size first, Size second);

// Where the partner of the picture at `firstPosition` comes from, given the cursor as
// ChooseSlidePosition left it after choosing that picture.
enum class PartnerSource {
  None,      // it shows alone: one entry only, or the last entry of a pass of the shuffled table
             // (its partner would come from the next pass, after the reshuffle)
  Position,  // the entry at `position`: the next in turn, or the next of the shuffled table
  NextDraw,  // plain random order: whatever the generator draws next
};
struct PartnerChoice {
  PartnerSource source = PartnerSource::None;
  int32_t position = -1;
  friend bool operator==(const PartnerChoice&, const PartnerChoice&) = default;
};
PartnerChoice PartnerOf(const SlideCursor& cursorAfterFirst, int32_t firstPosition, int32_t count);

}  // namespace glimm
