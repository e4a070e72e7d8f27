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

int32_t DelayOf(int index, int count, int32_t pictureTime, FurtherRole role) {
  if (role == FurtherRole::Follower || count <= 0 || index <= 0 || pictureTime <= 0) return 0;
  return static_cast<int32_t>(int64_t{index} * pictureTime / count);
}

namespace {

// Whether the two rectangles share any pixel.
bool Overlap(const Rect& a, const Rect& b) { return !Intersect(a, b).IsEmpty(); }

// The indices of `rects` not yet taken, left to right, then top to bottom: the arrangement of the
// monitors, which a resolution change keeps while the system may list them in another order.
std::vector<size_t> InArrangement(const std::vector<Rect>& rects, const std::vector<bool>& taken) {
  std::vector<size_t> order;
  for (size_t i = 0; i < rects.size(); ++i)
    if (!taken[i]) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&rects](size_t a, size_t b) {
    return rects[a].left != rects[b].left ? rects[a].left < rects[b].left : rects[a].top < rects[b].top;
  });
  return order;
}

}  // namespace

MonitorFollowPlan PlanMonitorFollow(const std::vector<Rect>& shows, const std::vector<Rect>& monitors) {
  MonitorFollowPlan plan;
  plan.monitorOfShow.assign(shows.size(), -1);
  std::vector<bool> taken(monitors.size(), false), placed(shows.size(), false);
  const auto place = [&](size_t s, size_t m) {
    plan.monitorOfShow[s] = static_cast<int>(m);
    placed[s] = true;
    taken[m] = true;
  };
  // The same rectangle: the monitor is unchanged.
  for (size_t s = 0; s < shows.size(); ++s)
    for (size_t m = 0; m < monitors.size() && !placed[s]; ++m)
      if (!taken[m] && monitors[m] == shows[s]) place(s, m);
  // A changed monitor that overlaps the old rectangle of one show alone, which overlaps no other
  // changed monitor: it is that show's monitor with another size.
  const auto overlapsOnly = [](const std::vector<Rect>& others, const std::vector<bool>& done, const Rect& r,
                               size_t only) {
    for (size_t i = 0; i < others.size(); ++i)
      if (!done[i] && Overlap(others[i], r) != (i == only)) return false;
    return true;
  };
  for (size_t s = 0; s < shows.size(); ++s) {
    if (placed[s]) continue;
    for (size_t m = 0; m < monitors.size(); ++m) {
      if (taken[m] || !Overlap(shows[s], monitors[m])) continue;
      if (overlapsOnly(monitors, taken, shows[s], m) && overlapsOnly(shows, placed, monitors[m], s))
        place(s, m);
      break;
    }
  }
  // The rest in the order of the arrangement, on both sides.
  const std::vector<size_t> freeMonitors = InArrangement(monitors, taken);
  const std::vector<size_t> waiting = InArrangement(shows, placed);
  for (size_t i = 0; i < waiting.size() && i < freeMonitors.size(); ++i) place(waiting[i], freeMonitors[i]);
  for (size_t m = 0; m < monitors.size(); ++m)
    if (!taken[m]) plan.newShows.push_back(static_cast<int>(m));
  return plan;
}

}  // namespace glimm
