#pragma once

// bench start --library DIR: launch to first picture over libraries of several shapes made under
// DIR (10 files; 100,000 files in 1,000 folders; the same with every directory call 5 ms slower),
// before (the lists built at once), on a first start (no index) and on the next (from the index).

#include <string>

#include "core/geometry.h"
#include "core/text.h"

namespace glimm::tool {

int RunLibraryShapes(const String& picture, const std::string& folder, Size area, int runs);

}  // namespace glimm::tool
