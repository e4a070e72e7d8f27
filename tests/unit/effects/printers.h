#pragma once

// Readable failure messages for the geometry types.

#include <ostream>

#include "core/canvas.h"
#include "effects/recording_canvas.h"

namespace glimm {

inline void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << RectText(r) << ")"; }
inline void PrintTo(const Shape& s, std::ostream* os) { *os << ShapeText(s); }

}  // namespace glimm
