#pragma once

// A slideshow on a window (the main show's, a further monitor's or a benchmark's): the host
// services on Win32, and the whole show (host, generator, effect engine, decoder, MCI player)
// built from the window handle.

#include <memory>

#include "core/gdi_canvas_win32.h"
#include "core/gdi_handles_win32.h"
#include "imgcont/img_container.h"
#include "shell/music_player_win32.h"
#include "shell/show_adapters.h"
#include "shell/slideshow.h"

namespace glimm {

// The id of the slideshow timer on the window (its WM_TIMER runs Timer1Timer).
inline constexpr UINT_PTR kSlideTimerId = 1;

// Where a show's window lies: over a monitor, or inside another program's window as the little
// preview of Windows' screen saver settings.
enum class ShowSurface { Monitor, Preview };

class WindowSlideshowHost : public SlideshowHost {
 public:
  // Keeps the window's DC for the life of the show: the effects draw on it every tick. Over a
  // monitor, the layout area is the work area of the window's monitor (the main show's window lies
  // on the monitor that holds the pointer), the pointer is hidden and warnings and errors come in
  // boxes. A preview lays out for its window's client area, leaves the pointer alone and shows no
  // box: nobody looks at a box in the settings' monitor picture, and it would hold the show.
  explicit WindowSlideshowHost(HWND window, ShowSurface surface = ShowSurface::Monitor);
  HWND Window() const { return window_; }
  WindowSlideshowHost(const WindowSlideshowHost&) = delete;
  WindowSlideshowHost& operator=(const WindowSlideshowHost&) = delete;

  Rect LayoutArea() override;
  int ScreenBits() override;
  void ShowPointer(bool show) override;
  void ShowWarning(const String& text, const String& caption) override;
  void ShowError(const String& text, const String& caption) override;
  void StartTimer(int32_t periodMs) override;
  Canvas& Screen() override { return *canvas_; }
  LocalTime Now() override;
  int64_t SecondsSinceEpoch() override;
  void Beep() override;

 private:
  HWND window_;
  ShowSurface surface_;
  DcHandle dc_;
  std::unique_ptr<GdiCanvas> canvas_;
};

// Everything one show on a window needs: made for the main show's window in "/s" mode, for each
// further monitor's window and for the benchmarks' windows, each driven by its ShowDriver
// (show_driver_win32.h), which runs PrepareShow and then SlideStep on the window's timer when
// StepReady.
class ScreenShow {
 public:
  // settingsFolder: where the list files are when WorkFolder is empty.
  // prepareOnWorker false: pictures are decoded inside the tick (benchmarks compare the two).
  // builtLists: where the lists come from when they are built on another thread (see
  // SlideshowParts); null: built at once by PrepareShow. positionFile: where the show keeps where
  // it stopped (SlideshowParts); empty: nowhere. surface Preview: the little preview, which plays
  // no music (see WindowSlideshowHost).
  ScreenShow(HWND window, const SaverSettings& settings, ImgContainer& images, const String& settingsFolder,
             bool prepareOnWorker = true,
             std::function<std::shared_ptr<const BuiltLists>()> builtLists = nullptr,
             String positionFile = String(), ShowSurface surface = ShowSurface::Monitor);
  // The show of a further monitor (`index` of `count`): it shares the main show's worker, plays no
  // music, and with `mode` SamePicture shows the main show's pictures.
  ScreenShow(HWND window, const SaverSettings& settings, ImgContainer& images, const String& settingsFolder,
             ScreenShow& main, int index, int count, MonitorMode mode, int32_t firstPictureExtraTicks);

  void PrepareShow() { show_.PrepareShow(); }
  // The window covers its monitor anew: the show is laid out for its area and colour profile now.
  void Reshape();
  void SlideStep() { show_.SlideStep(); }
  bool StepReady() const { return show_.StepReady(); }
  Slideshow& Show() { return show_; }
  const Slideshow& Show() const { return show_; }

 private:
  WindowSlideshowHost host_;
  Random random_;
  EngineEffects effects_;
  ContainerLoader loader_;
  MciPlayer player_;
  // Decodes and fits the pictures on a thread of its own, so the window answers input meanwhile.
  std::unique_ptr<WorkerPreparation> preparation_;
  Slideshow show_;

  static SlideshowParts Parts(ScreenShow& self, PicturePreparation* preparation, bool music,
                              const String& settingsFolder);
};

}  // namespace glimm
