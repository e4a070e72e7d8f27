#pragma once

// Turning and mirroring a decoded picture so that it stands as the camera saw it, from the
// orientation the picture file recorded (Exif numbering, see exif_orientation.h).

#include "core/bitmap.h"

namespace glimm {

// Orientations 5 to 8 turn the picture by a quarter: the upright picture's width is the stored
// height.
bool OrientationSwapsSides(int orientation);

// Writes the upright picture of `source` into `target` in one pass over the pixels. Every pixel
// format a bitmap holds is turned as it is (palette, alpha and transparent colour go along).
// `target` is reused when it already has the upright size and format, else created. Orientation
// 1, 0 and unknown values copy the picture unchanged. False when memory runs out.
bool TurnUprightInto(const Bitmap& source, int orientation, Bitmap& target);

// Replaces `picture` by its upright form; nothing to do for orientation 1, 0 or unknown values.
// False, with `picture` as it was, when memory runs out.
bool TurnUpright(Bitmap& picture, int orientation);

}  // namespace glimm
