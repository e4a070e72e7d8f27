#include "shell/show_driver_win32.h"

#include <exception>
#include <utility>

#include "core/wide_win32.h"
#include "imgcont/display_colour_win32.h"
#include "shell/app_title.h"

namespace glimm {

namespace {

SlideshowParts WithLists(SlideshowParts parts, std::function<std::shared_ptr<const BuiltLists>()> builtLists,
                         String positionFile) {
  parts.builtLists = std::move(builtLists);
  parts.positionFile = std::move(positionFile);
  return parts;
}

SlideshowParts WithMonitor(SlideshowParts parts, int index, int count, FurtherRole role,
                           const Slideshow& main, int32_t firstPictureExtraTicks) {
  parts.monitorIndex = index;
  parts.monitorCount = count;
  parts.role = role;
  parts.mainShow = &main;
  parts.firstPictureExtraTicks = firstPictureExtraTicks;
  return parts;
}

}  // namespace

SlideshowParts ShowDriver::Parts(ShowDriver& self, PicturePreparation* preparation, bool music,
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

ShowDriver::ShowDriver(HWND window, const SaverSettings& settings, ImgContainer& images,
                       const String& settingsFolder, bool prepareOnWorker,
                       std::function<std::shared_ptr<const BuiltLists>()> builtLists, String positionFile,
                       ShowSurface surface)
    : window_(window),
      host_(window, surface),
      effects_(host_.Screen(), random_, images),
      loader_(images),
      preparation_(prepareOnWorker ? std::make_unique<WorkerPreparation>(ContainerToolsFactory(images))
                                   : nullptr),
      show_(settings,
            WithLists(Parts(*this, preparation_.get(), surface == ShowSurface::Monitor, settingsFolder),
                      std::move(builtLists), std::move(positionFile))) {}

ShowDriver::ShowDriver(HWND window, const SaverSettings& settings, ImgContainer& images,
                       const String& settingsFolder, ShowDriver& main, int index, int count, FurtherRole role,
                       int32_t firstPictureExtraTicks)
    : window_(window),
      host_(window),
      effects_(host_.Screen(), random_, images),
      loader_(images),
      show_(settings, WithMonitor(Parts(*this, main.preparation_.get(), false, settingsFolder), index, count,
                                  role, main.show_, firstPictureExtraTicks)) {}

ShowDriver::~ShowDriver() { KillTimer(window_, kSlideTimerId); }

bool ShowDriver::Run(const std::function<void()>& step) {
  if (!CanStep()) return false;
  inStep_ = true;
  try {
    step();
  } catch (const std::exception& e) {
    failed_ = true;
    inStep_ = false;
    ShowCursor(TRUE);
    const String text = Utf8ToString(e.what());
    MessageBoxW(window_, WidePtr(text), WidePtr(kAppTitle), MB_OK | MB_ICONERROR);
    return false;
  }
  inStep_ = false;
  return true;
}

bool ShowDriver::Start() {
  return Run([&] { show_.PrepareShow(); });
}

bool ShowDriver::Tick() {
  if (!show_.StepReady()) return false;
  return Run([&] { show_.SlideStep(); });
}

bool ShowDriver::ListsKnown() {
  if (!show_.StepReady()) return false;
  return Run([&] { show_.ListsKnown(); });
}

bool ShowDriver::Command(ShowCommand command, bool repeat) {
  return Run([&] { show_.Command(command, repeat); });
}

bool ShowDriver::Reshape() {
  return Run([&] {
    const Rect area = host_.LayoutArea();
    show_.Reshape(ShowScreen{Size{area.Width(), area.Height()}, DisplayColourOfWindow(host_.Window())});
  });
}

bool ShowDriver::Resume() {
  return Run([&] { show_.Resume(); });
}

}  // namespace glimm
