#pragma once

// A strong, cheap blur for small 32-bit pictures: box blurs repeated (three passes come close to
// a Gaussian), and darkening. Used on small copies, never on a whole photograph.

#include "core/bitmap.h"

namespace glimm {

// Blurs a 32-bit picture in place: `passes` times a box of 2 * radius + 1 pixels along the rows,
// then the same along the columns. Beyond the edges the edge pixel repeats, so a picture of one
// colour stays that colour. The fourth byte is left as it is. Nothing for other formats.
void BoxBlur(Bitmap& picture, int radius, int passes);

// Multiplies the blue, green and red of every pixel of a 32-bit picture by level / 256.
void Darken(Bitmap& picture, int level);

}  // namespace glimm
