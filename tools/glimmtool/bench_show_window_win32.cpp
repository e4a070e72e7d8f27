#include "bench_show_window_win32.h"

#include <algorithm>
#include <cstdlib>

#include "core/effect_count.h"

namespace glimm::tool {

HWND MakeBenchShowWindow(const wchar_t* className, WNDPROC procedure, int width, int height) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = className;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return CreateWindowExW(WS_EX_TOPMOST, className, L"bench show", WS_POPUP, 0, 0, width, height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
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
