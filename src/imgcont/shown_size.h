#pragma once

// The size a picture will be shown at, known once its full upright size is: decoders that can
// reduce as they decode (JPEG) need not hold more pixels than are shown.

#include <functional>
#include <optional>

#include "core/geometry.h"

namespace glimm {

// From the picture's full upright size, the size it will be shown at when that is smaller on
// both sides; nothing when it is shown at its own size or larger.
using ShownSizeRule = std::function<std::optional<Size>(Size upright)>;

}  // namespace glimm
