#pragma once

// A picture file's upright size read from its first bytes, before any decode: the size its
// header claims, turned by the orientation it records. What the pair planner decides from.
//
// Any thread.

#include <optional>

#include "core/geometry.h"
#include "core/text.h"

namespace glimm {

// Nothing when the file cannot be read or its header is not one that states a size (JPEG, PNG,
// GIF, BMP).
std::optional<Size> ReadUprightSize(const String& path);

}  // namespace glimm
