#pragma once

// How the show uses several monitors (MonitorMode in section ImgSaver): 0 the show on one monitor
// and the others black, 1 every monitor shows its own pictures, 2 every monitor shows the same
// picture at the same time. Read once from the settings and handed on as this one value.

#include <cstdint>

namespace glimm {

enum class MonitorMode { MainOnly = 0, OwnPictures = 1, SamePicture = 2 };

// What a stored value that is none of the three means.
inline constexpr MonitorMode kUnknownMonitorMode = MonitorMode::OwnPictures;

constexpr MonitorMode MonitorModeOf(int32_t value) {
  switch (value) {
    case 0:
      return MonitorMode::MainOnly;
    case 1:
      return MonitorMode::OwnPictures;
    case 2:
      return MonitorMode::SamePicture;
    default:
      return kUnknownMonitorMode;
  }
}

}  // namespace glimm
