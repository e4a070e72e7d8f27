/*
 * Compares the monitors that need a cover with the covers open now and sorts the difference into
 * keep, remove and add.
 */
#include "shell/cover_plan.h"

#include "shell/monitor_plan.h"

#include <algorithm>

namespace glimm {

CoverPlan PlanCovers(const std::vector<Rect>& monitors, const Rect& show, const std::vector<Rect>& existing) {
  const std::vector<Rect> wanted = FurtherMonitors(monitors, show);
  CoverPlan plan;
  std::vector<bool> covered(wanted.size(), false);
  for (size_t i = 0; i < existing.size(); ++i) {
    auto it = std::find(wanted.begin(), wanted.end(), existing[i]);
    const size_t at = static_cast<size_t>(it - wanted.begin());
    // One cover claims each rectangle: with wanted {A} and existing {A, A}, index 0 is kept and 1
    // removed.
    if (it != wanted.end() && !covered[at]) {
      covered[at] = true;
      plan.keep.push_back(i);
    } else {
      plan.remove.push_back(i);
    }
  }
  for (size_t i = 0; i < wanted.size(); ++i)
    if (!covered[i]) plan.add.push_back(wanted[i]);
  return plan;
}

}  // namespace glimm
