#pragma once

// The monitors of the show (MonitorMode, settings/monitor_mode.h). The main show goes on the monitor that
// holds the pointer; the others are numbered 1, 2, ... in the order the system lists them. Each of them has
// its own generator, seeded from the main show's seed and its number; in turn they start further on in the
// list and change their pictures later in the interval, so that no two monitors show the same picture and the
// reveals do not all fall on the same ticks.

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "settings/monitor_mode.h"

namespace glimm {

// What the shows on the further monitors do.
enum class FurtherRole {
  None,         // no show there: black covers, or nothing at all
  OwnPictures,  // each shows its own pictures and takes the keys' commands itself
  Follower,     // each shows the main show's pictures, following it after each of its steps
};

// The monitors but the main one (whose rectangle is `main`), each once and none empty, in the
// order the system lists them: the further monitors' shows and the covers go on these.
std::vector<Rect> FurtherMonitors(const std::vector<Rect>& monitors, const Rect& main);

// The index of the monitor that holds `pointer` (the first when none does), or -1 for none.
int MainMonitor(const std::vector<Rect>& monitors, Point pointer);

// The part a further monitor `index` (1 .. count - 1) of `count` takes in a show of `entries`
// list entries: its first entry in turn, its generator's seed, and how long after the main show
// its pictures change (a share of a picture's time, in the unit of `pictureTime`: its first
// picture stays that much longer).
int32_t FirstEntryOf(int index, int count, int32_t entries);
uint64_t SeedOf(uint64_t mainSeed, int index);
int32_t DelayOf(int index, int count, int32_t pictureTime, FurtherRole role);

// How the further monitors' shows follow a change of the monitors. A show whose monitor is still
// there with the same rectangle keeps it untouched. The other shows take the monitors no show kept
// (their rectangles changed: a resolution change) and are laid out anew: first a show whose old
// rectangle overlaps one of those monitors alone, which overlaps no other show's, takes it; the
// rest go in the order of the arrangement (left to right, then top to bottom), which a resolution
// change keeps, whatever order the system lists the monitors in. Shows left over lost their
// monitors and close; monitors left over get a show of their own.
struct MonitorFollowPlan {
  std::vector<int> monitorOfShow;  // for each show: the index of its monitor now, or -1 (closed)
  std::vector<int> newShows;       // monitors that get a new show
};
MonitorFollowPlan PlanMonitorFollow(const std::vector<Rect>& shows, const std::vector<Rect>& monitors);

}  // namespace glimm
