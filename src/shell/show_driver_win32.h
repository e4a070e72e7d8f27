#pragma once

// One show on a window and what drives it: the host services on Win32, the generator, the effect
// engine, the decoder, the MCI player, the worker and the Slideshow, all built from the window
// handle; and its steps (the timer's ticks, the keys' commands, a change of the screen, the wake
// from sleep), never one inside another. A step that throws is reported in an error box over the
// window, like an exception that reaches the message loop, and the show takes no further step; it
// waits for the input that ends the show. The set of shows (show_set_win32.h), every further
// monitor's window, the little preview and the benchmarks drive their shows through it.
//
// Threads: the window's thread only.

#include <functional>
#include <memory>

#include "imgcont/img_container.h"
#include "shell/music_player_win32.h"
#include "shell/show_adapters.h"
#include "shell/show_set_plan.h"
#include "shell/slideshow.h"
#include "shell/slideshow_host_win32.h"

namespace glimm {

class ShowDriver {
 public:
  // settingsFolder: where the list files are when WorkFolder is empty.
  // prepareOnWorker false: pictures are decoded inside the tick (benchmarks compare the two).
  // builtLists: where the lists come from when they are built on another thread (see
  // SlideshowParts); null: built at once by Start. positionFile: where the show keeps where it
  // stopped (SlideshowParts); empty: nowhere. surface Preview: the little preview, which plays no
  // music (see WindowSlideshowHost).
  ShowDriver(HWND window, const SaverSettings& settings, ImgContainer& images, const String& settingsFolder,
             bool prepareOnWorker = true,
             std::function<std::shared_ptr<const BuiltLists>()> builtLists = nullptr,
             String positionFile = String(), ShowSurface surface = ShowSurface::Monitor);
  // The show of a further monitor (`index` of `count`): it shares the main show's worker and
  // lists, plays no music, and as a Follower shows the main show's pictures.
  ShowDriver(HWND window, const SaverSettings& settings, ImgContainer& images, const String& settingsFolder,
             ShowDriver& main, int index, int count, FurtherRole role, int32_t firstPictureExtraTicks);
  ~ShowDriver();
  ShowDriver(const ShowDriver&) = delete;
  ShowDriver& operator=(const ShowDriver&) = delete;

  Slideshow& Show() { return show_; }
  const Slideshow& Show() const { return show_; }
  // Whether a step may run now: none is running and none has thrown.
  bool CanStep() const { return !inStep_ && !failed_; }
  bool Failed() const { return failed_; }

  // Runs `step` as a step of the show, unless it cannot step now; true when it ran to its end.
  bool Run(const std::function<void()>& step);
  // Builds the lists, measures the screen and starts the timer (Slideshow::PrepareShow).
  bool Start();
  // The slideshow timer's tick, when the show is ready for it.
  bool Tick();
  // The lists built elsewhere were just published: before the first picture, the step at once
  // (Slideshow::ListsKnown), when the show is ready for one.
  bool ListsKnown();
  // A key's command, carried out at once.
  bool Command(ShowCommand command, bool repeat);
  // The window covers its monitor anew: the show is laid out for its area and colour profile now.
  bool Reshape();
  // After the PC woke from sleep.
  bool Resume();

 private:
  static SlideshowParts Parts(ShowDriver& self, PicturePreparation* preparation, bool music,
                              const String& settingsFolder);

  HWND window_;
  WindowSlideshowHost host_;
  Random random_;
  EngineEffects effects_;
  ContainerLoader loader_;
  MciPlayer player_;
  // Decodes and fits the pictures on a thread of its own, so the window answers input meanwhile.
  std::unique_ptr<WorkerPreparation> preparation_;
  Slideshow show_;
  bool inStep_ = false;
  bool failed_ = false;
};

}  // namespace glimm
