#pragma once

// Pictures with transparency made opaque for the show.

#include "core/bitmap.h"

namespace glimm {

// The picture as the plain draw shows it over black, made opaque: straight alpha multiplied in
// and the pixels marked opaque; pixels of the transparent colour black. Palette pictures keep
// their bit depth (their palette entries of the transparent colour become black). A picture
// without alpha or transparent colour is left as it is. Every effect copies rectangles of the
// picture without honouring transparency, so only a flattened picture looks the same with all.
void FlattenOntoBlack(Bitmap& picture);

}  // namespace glimm
