#include "shell/monitor_plan.h"

namespace glimm {

MonitorMode MonitorModeOf(int32_t value) {
  if (value == 0) return MonitorMode::MainOnly;
  if (value == 2) return MonitorMode::SamePicture;
  return MonitorMode::OwnPictures;
}

int MainMonitor(const std::vector<Rect>& monitors, Point pointer) {
  if (monitors.empty()) return -1;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Rect& r = monitors[i];
    if (pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom)
      return static_cast<int>(i);
  }
  return 0;
}

int32_t FirstEntryOf(int index, int count, int32_t entries) {
  if (count <= 0 || entries <= 0 || index <= 0) return 0;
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

}  // namespace glimm
