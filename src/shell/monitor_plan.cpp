/*
 * Decides with plain rectangles and numbers which monitors get a show, how each show is offset
 * from the main one, and how shows are matched again when the monitors change. No window is
 * touched, so callers apply the results themselves.
 */
#include "shell/monitor_plan.h"

#include <algorithm>

namespace glimm {

std::vector<Rect> FurtherMonitors(const std::vector<Rect>& monitors, const Rect& main) {
  std::vector<Rect> further;
  // Mirrored monitors report equal rectangles, so only the first is kept.
  for (const Rect& m : monitors)
    if (!m.IsEmpty() && !(m == main) && std::find(further.begin(), further.end(), m) == further.end())
      further.push_back(m);
  return further;
}

int MainMonitor(const std::vector<Rect>& monitors, Point pointer) {
  if (monitors.empty()) return -1;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Rect& r = monitors[i];
    // Right and bottom are exclusive, so a pointer on a shared edge belongs to one monitor only.
    if (pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom)
      return static_cast<int>(i);
  }
  return 0;
}

int32_t FirstEntryOf(int index, int count, int32_t entries) {
  if (count <= 0 || entries <= 0 || index <= 0) return 0;
  // With 3 monitors and 100 entries, monitors 1 and 2 start at 33 and 66. The product is 64-bit so
  // that a long list cannot overflow it.
  return static_cast<int32_t>((int64_t{index} * entries / count) % entries);
}

uint64_t SeedOf(uint64_t mainSeed, int index) {
  // A large odd step keeps the seeds of neighbouring monitors far apart in the generator's states.
  return mainSeed + static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull;
}

int32_t DelayOf(int index, int count, int32_t pictureTime, MonitorMode mode) {
  if (mode == MonitorMode::SamePicture || count <= 0 || index <= 0 || pictureTime <= 0) return 0;
  return static_cast<int32_t>(int64_t{index} * pictureTime / count);
}

MonitorFollowPlan PlanMonitorFollow(const std::vector<Rect>& shows, const std::vector<Rect>& monitors) {
  MonitorFollowPlan plan;
  plan.monitorOfShow.assign(shows.size(), -1);
  std::vector<bool> taken(monitors.size(), false);
  // Exact matches are settled for all shows first, so that a moved show cannot take a monitor
  // another still occupies. Shows A, B on monitors B, C: B keeps 0, then A takes 1.
  for (size_t s = 0; s < shows.size(); ++s) {
    for (size_t m = 0; m < monitors.size(); ++m) {
      if (!taken[m] && monitors[m] == shows[s]) {
        plan.monitorOfShow[s] = static_cast<int>(m);
        taken[m] = true;
        break;
      }
    }
  }
  size_t next = 0;
  for (size_t s = 0; s < shows.size(); ++s) {
    if (plan.monitorOfShow[s] >= 0) continue;
    while (next < monitors.size() && taken[next]) ++next;
    // No free monitor is left, so the remaining shows stay at -1.
    if (next == monitors.size()) break;
    plan.monitorOfShow[s] = static_cast<int>(next);
    taken[next] = true;
  }
  for (size_t m = 0; m < monitors.size(); ++m)
    if (!taken[m]) plan.newShows.push_back(static_cast<int>(m));
  return plan;
}

}  // namespace glimm
