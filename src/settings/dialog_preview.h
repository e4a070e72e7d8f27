#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bitmap.h"
#include "core/geometry.h"

namespace glimm {

// Client size of the preview window for a picture: width and height each halved `halvings`
// times (integer division). A negative count, which only a hand-edited INI file can hold,
// shows the picture at its own size.
Size PreviewClientSize(Size picture, int halvings);
// The picture is stretched to the window exactly when it is shown halved.
inline bool PreviewStretches(int halvings) { return halvings > 0; }

// A client size that leaves the window larger than the screen's work area is halved further,
// both sides, until it fits into `room` (the work area less the window's frame); a size that
// fits stays exactly as it is.
Size FitPreviewIntoRoom(Size client, Size room);

// The size the preview stretches a picture of `picture` (its full upright size) down to, so that
// its pixels need not be decoded larger: the client size when the window stretches the picture
// (halved, or halved further to fit into `room`) and that is smaller on both sides. Nothing when
// the picture is shown at its own size.
std::optional<Size> PreviewShrunkSize(Size picture, int halvings, Size room);

// The picture as top-down 32-bit rows (0x00RRGGBB) over the background colour (0x00RRGGBB):
// straight alpha blended, pixels of the transparent colour showing the background.
std::vector<uint32_t> PreviewPixels(const Bitmap& picture, uint32_t background);

}  // namespace glimm
