#include "shell/preview_settings.h"

#include "settings/monitor_mode.h"

namespace glimm {

namespace {
constexpr int32_t kFit = 2;       // "postion": 2 fits every picture to the area
constexpr int32_t kMainOnly = 0;  // "MonitorMode": 0 shows on one monitor only
}  // namespace

SaverSettings PreviewSettings(const SaverSettings& user) {
  SaverSettings preview = user;
  preview.postion = kFit;
  preview.fUseBGM = false;
  preview.fDispFname = 0;
  preview.MonitorMode = static_cast<int32_t>(MonitorMode::MainOnly);
  return preview;
}

}  // namespace glimm
