#include "shell/slideshow_host_win32.h"

#include "imgcont/display_colour_win32.h"
#include "core/wide_win32.h"

#include <algorithm>
#include <ctime>

namespace glimm {

WindowSlideshowHost::WindowSlideshowHost(HWND window, ShowSurface surface)
    : window_(window), surface_(surface), dc_(window), canvas_(std::make_unique<GdiCanvas>(dc_.Get())) {}

Rect WindowSlideshowHost::LayoutArea() {
  if (surface_ == ShowSurface::Preview) {
    RECT client{};
    GetClientRect(window_, &client);
    return Rect{0, 0, client.right, client.bottom};
  }
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info))
    return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The pointer over this monitor's task bar lies outside its work area: the whole monitor is used.
  POINT cursor{};
  const bool overTaskBar =
      GetCursorPos(&cursor) && PtInRect(&info.rcMonitor, cursor) && !PtInRect(&info.rcWork, cursor);
  const RECT& r = overTaskBar ? info.rcMonitor : info.rcWork;
  return Rect{r.left, r.top, r.right, r.bottom};
}

int WindowSlideshowHost::ScreenBits() {
  DcHandle screen(nullptr);
  return screen ? GetDeviceCaps(screen.Get(), BITSPIXEL) : 32;
}

void WindowSlideshowHost::ShowPointer(bool show) {
  if (surface_ == ShowSurface::Preview) return;
  ShowCursor(show ? TRUE : FALSE);
}

void WindowSlideshowHost::ShowWarning(const String& text, const String& caption) {
  if (surface_ == ShowSurface::Preview) return;
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK | MB_ICONWARNING);
}

void WindowSlideshowHost::ShowError(const String& text, const String& caption) {
  if (surface_ == ShowSurface::Preview) return;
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

SlideshowParts ScreenShow::Parts(ScreenShow& self, PicturePreparation* preparation, bool music,
                                 const String& settingsFolder) {
  SlideshowParts parts;
  parts.host = &self.host_;
  parts.random = &self.random_;
  parts.effects = &self.effects_;
  parts.loader = &self.loader_;
  parts.player = music ? &self.player_ : nullptr;
  parts.files = RealShowFiles();
  parts.settingsFolder = settingsFolder;
  parts.preparation = preparation;
  // Pictures come in the colours of the monitor the show's window covers.
  parts.display = DisplayColourOfWindow(self.host_.Window());
  return parts;
}

void ScreenShow::Reshape() {
  const Rect area = host_.LayoutArea();
  show_.Reshape(ShowScreen{Size{area.Width(), area.Height()}, DisplayColourOfWindow(host_.Window())});
}

namespace {

SlideshowParts WithLists(SlideshowParts parts, std::function<std::shared_ptr<const BuiltLists>()> builtLists,
                         String positionFile) {
  parts.builtLists = std::move(builtLists);
  parts.positionFile = std::move(positionFile);
  return parts;
}

SlideshowParts WithMonitor(SlideshowParts parts, int index, int count, MonitorMode mode,
                           const Slideshow& main, int32_t firstPictureExtraTicks) {
  parts.monitorIndex = index;
  parts.monitorCount = count;
  parts.monitorMode = mode;
  parts.mainShow = &main;
  parts.firstPictureExtraTicks = firstPictureExtraTicks;
  return parts;
}

}  // namespace

ScreenShow::ScreenShow(HWND window, const SaverSettings& settings, ImgContainer& images,
                       const String& settingsFolder, bool prepareOnWorker,
                       std::function<std::shared_ptr<const BuiltLists>()> builtLists, String positionFile,
                       ShowSurface surface)
    : host_(window, surface),
      effects_(host_.Screen(), random_, images),
      loader_(images),
      preparation_(prepareOnWorker ? std::make_unique<WorkerPreparation>(ContainerToolsFactory(images))
                                   : nullptr),
      show_(settings,
            WithLists(Parts(*this, preparation_.get(), surface == ShowSurface::Monitor, settingsFolder),
                      std::move(builtLists), std::move(positionFile))) {}

ScreenShow::ScreenShow(HWND window, const SaverSettings& settings, ImgContainer& images,
                       const String& settingsFolder, ScreenShow& main, int index, int count, MonitorMode mode,
                       int32_t firstPictureExtraTicks)
    : host_(window),
      effects_(host_.Screen(), random_, images),
      loader_(images),
      show_(settings, WithMonitor(Parts(*this, main.preparation_.get(), false, settingsFolder), index, count,
                                  mode, main.show_, firstPictureExtraTicks)) {}

}  // namespace glimm
