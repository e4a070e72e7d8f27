#pragma once

#include "core/geometry.h"

namespace glimm {

// Client size of the preview window for a picture: width and height each halved `halvings`
// times (integer division). A negative count, which only a hand-edited INI file can hold,
// shows the picture at its own size.
Size PreviewClientSize(Size picture, int halvings);
// The picture is stretched to the window exactly when it is shown halved.
inline bool PreviewStretches(int halvings) { return halvings > 0; }

}  // namespace glimm
