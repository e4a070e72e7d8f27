#include "shell/slideshow_host_win32.h"

#include "core/wide_win32.h"

#include <algorithm>
#include <ctime>

namespace glimm {

WindowSlideshowHost::WindowSlideshowHost(HWND window)
    : window_(window), dc_(window), canvas_(std::make_unique<GdiCanvas>(dc_.Get())) {}

Rect WindowSlideshowHost::LayoutArea() {
  POINT cursor{};
  if (GetCursorPos(&cursor)) {
    if (HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONULL)) {
      MONITORINFO info{};
      info.cbSize = sizeof(info);
      // The pointer over the task bar lies outside every work area: the whole screen is used.
      if (GetMonitorInfoW(monitor, &info) && PtInRect(&info.rcWork, cursor)) {
        const RECT& r = info.rcWork;
        return Rect{r.left, r.top, r.right, r.bottom};
      }
    }
  }
  return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int WindowSlideshowHost::ScreenBits() {
  DcHandle screen(nullptr);
  return screen ? GetDeviceCaps(screen.Get(), BITSPIXEL) : 32;
}

void WindowSlideshowHost::ShowPointer(bool show) { ShowCursor(show ? TRUE : FALSE); }

void WindowSlideshowHost::ShowWarning(const String& text, const String& caption) {
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK | MB_ICONWARNING);
}

void WindowSlideshowHost::ShowError(const String& text, const String& caption) {
  // As the image container's own box on this thread.
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK);
}

void WindowSlideshowHost::StartTimer(int32_t periodMs) {
  const UINT period =
      static_cast<UINT>(std::clamp<int64_t>(periodMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  SetTimer(window_, kSlideTimerId, period, nullptr);
}

LocalTime WindowSlideshowHost::Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

int64_t WindowSlideshowHost::SecondsSinceEpoch() { return static_cast<int64_t>(std::time(nullptr)); }

void WindowSlideshowHost::Beep() { MessageBeep(MB_OK); }

namespace {

SlideshowParts MakeParts(SlideshowHost& host, Random& random, ShowEffects& effects, SlideLoader& loader,
                         MediaPlayer& player, PicturePreparation* preparation, const String& settingsFolder) {
  SlideshowParts parts;
  parts.host = &host;
  parts.random = &random;
  parts.effects = &effects;
  parts.loader = &loader;
  parts.player = &player;
  parts.files = RealShowFiles();
  parts.settingsFolder = settingsFolder;
  parts.preparation = preparation;
  return parts;
}

}  // namespace

ScreenShow::ScreenShow(HWND window, const SaverSettings& settings, ImgContainer& images,
                       const String& settingsFolder, bool prepareOnWorker)
    : host_(window),
      effects_(host_.Screen(), random_, images),
      loader_(images),
      preparation_(prepareOnWorker ? std::make_unique<WorkerPreparation>(ContainerToolsFactory(images))
                                   : nullptr),
      show_(settings,
            MakeParts(host_, random_, effects_, loader_, player_, preparation_.get(), settingsFolder)) {}

}  // namespace glimm
