/*
 * Runs PlanCovers on lists of monitors, the show's rectangle and the covers already open, and
 * compares which covers it keeps, removes and adds.
 */
#include "shell/cover_plan.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

// The edges are left, top, right and bottom, so kRight is 1024 x 768. kAbove has a negative top,
// as a monitor above the origin does.
const Rect kLeft{0, 0, 1280, 800}, kRight{1280, 0, 2304, 768}, kAbove{0, -1080, 1920, 0};

// keep and remove hold indices into existing, while add holds rectangles, since those covers do
// not exist yet.
struct PlanCase {
  const char* name;
  std::vector<Rect> monitors;
  Rect show;
  std::vector<Rect> existing;
  std::vector<size_t> keep, remove;
  std::vector<Rect> add;
};

// A cover is kept only if its rectangle equals a monitor's exactly, so a changed resolution means
// one removal and one addition.
TEST(CoverPlanTest, EveryMonitorButTheShowsHasOneCover) {
  const PlanCase cases[] = {
      {"one monitor: nothing", {kLeft}, kLeft, {}, {}, {}, {}},
      {"two monitors at the start", {kLeft, kRight}, kLeft, {}, {}, {}, {kRight}},
      {"three monitors, the show in the middle of the list",
       {kAbove, kLeft, kRight},
       kLeft,
       {},
       {},
       {},
       {kAbove, kRight}},
      {"nothing changed", {kLeft, kRight}, kLeft, {kRight}, {0}, {}, {}},
      {"a monitor unplugged", {kLeft}, kLeft, {kRight}, {}, {0}, {}},
      {"a monitor plugged in", {kLeft, kRight, kAbove}, kLeft, {kRight}, {0}, {}, {kAbove}},
      {"a monitor changed its resolution",
       {kLeft, Rect{1280, 0, 3200, 1080}},
       kLeft,
       {kRight},
       {},
       {0},
       {Rect{1280, 0, 3200, 1080}}},
      {"the show moved onto the covered monitor", {kLeft, kRight}, kRight, {kRight}, {}, {0}, {kLeft}},
      {"two covers on one monitor: the second goes", {kLeft, kRight}, kLeft, {kRight, kRight}, {0}, {1}, {}},
      {"a monitor listed twice gets one cover", {kLeft, kRight, kRight}, kLeft, {}, {}, {}, {kRight}},
      {"an empty monitor rectangle is skipped", {kLeft, Rect{}}, kLeft, {}, {}, {}, {}},
      {"no monitor left at all", {}, kLeft, {kRight, kAbove}, {}, {0, 1}, {}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverPlan plan = PlanCovers(c.monitors, c.show, c.existing);
    EXPECT_EQ(plan.keep, c.keep);
    EXPECT_EQ(plan.remove, c.remove);
    // The vectors compare in order, so additions must follow the monitor list.
    EXPECT_EQ(plan.add, c.add);
  }
}

}  // namespace
}  // namespace glimm
