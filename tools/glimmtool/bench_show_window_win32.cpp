#include "bench_show_window_win32.h"

#include <algorithm>
#include <cstdlib>

#include "core/effect_count.h"
#include "shell/show_keys.h"

namespace glimm::tool {

BenchShowWindow::BenchShowWindow(int left, int width, int height) {
  CreateBlack(L"GlimmBenchShow", WS_EX_TOPMOST, Rect{left, 0, left + width, height}, CS_OWNDC, nullptr,
              u"bench show");
}

BenchShowWindow::~BenchShowWindow() { driver_.reset(); }

void BenchShowWindow::OnKey(WPARAM key, LPARAM flags) {
  // As the main form does it: the key's command, carried out at once.
  const bool repeat = (flags & (1 << 30)) != 0;
  driver_->Command(CommandForKey(static_cast<uint32_t>(key), repeat), repeat);
}

LRESULT BenchShowWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (driver_) {
    if (msg == WM_TIMER) {
      if (wp == kSlideTimerId) OnTimer();
      return 0;
    }
    if (msg == WM_KEYDOWN) {
      OnKey(wp, lp);
      return 0;
    }
    if (LRESULT result = 0; OnMessage(msg, wp, lp, &result)) return result;
  }
  return BlackWindow::HandleMessage(msg, wp, lp);
}

SaverSettings BenchShowSettings(const String& folder, int32_t startImage, const std::string& effects,
                                int32_t jikan) {
  SaverSettings settings;
  settings.WorkFolder = folder;
  settings.howtosel = 0;
  settings.SortType = 0;
  settings.order = 0;
  settings.postion = 2;              // fit: the photographs are larger than the screen
  settings.StartImage = startImage;  // 5, random: drawn at the picture's start
  settings.effect.fill(effects.empty());
  for (size_t at = 0; at < effects.size();) {
    const int n = std::atoi(effects.c_str() + at);
    if (n >= 1 && n <= kEffectCount) settings.effect[static_cast<size_t>(n - 1)] = true;
    const size_t comma = effects.find(',', at);
    at = comma == std::string::npos ? effects.size() : comma + 1;
  }
  settings.jikan = jikan;
  settings.speed = 125;
  settings.KoukaRitu = 66;
  settings.fDispFname = 1;
  settings.DispPosistion = 3;
  settings.fDispSize = 1;
  settings.fNowTime = 1;
  settings.fUseBGM = false;
  return settings;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace glimm::tool
