#pragma once

// Which monitors get a black cover window while the show runs: every monitor but the show's.
// Windows report monitors anew after a display change; the plan says which cover windows stay,
// which go (their monitor is gone or has become the show's) and which monitors need a new one.

#include <vector>

#include "core/geometry.h"

namespace glimm {

struct CoverPlan {
  std::vector<size_t> keep;    // indices into the existing covers that stay where they are
  std::vector<size_t> remove;  // indices into the existing covers to destroy
  std::vector<Rect> add;       // monitor rectangles that need a new cover
};

// monitors: the rectangles of all monitors now; show: the show's monitor rectangle (it gets no
// cover); existing: the rectangles of the covers open now. A monitor listed twice gets one cover.
CoverPlan PlanCovers(const std::vector<Rect>& monitors, const Rect& show, const std::vector<Rect>& existing);

}  // namespace glimm
