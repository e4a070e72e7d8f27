#pragma once

// Drives one show from its window: the timer's ticks, the keys' commands and any other step (a
// change of the screen, the wake from sleep), never one inside another. A step that throws is
// reported in an error box over the window, like an exception that reaches the message loop, and
// the show takes no further step; it waits for the input that ends the show. The main form, every
// further monitor's window and the benchmarks drive their shows through it.
//
// Threads: the window's thread only.

#include <functional>
#include <memory>

#include "shell/slideshow_host_win32.h"

namespace glimm {

class ShowDriver {
 public:
  ShowDriver(HWND window, std::unique_ptr<ScreenShow> show);
  ~ShowDriver();
  ShowDriver(const ShowDriver&) = delete;
  ShowDriver& operator=(const ShowDriver&) = delete;

  ScreenShow& Screen() { return *show_; }
  Slideshow& Show() { return show_->Show(); }
  const Slideshow& Show() const { return show_->Show(); }
  // Whether a step may run now: none is running and none has thrown.
  bool CanStep() const { return !inStep_ && !failed_; }
  bool Failed() const { return failed_; }

  // Runs `step` as a step of the show, unless it cannot step now; true when it ran to its end.
  bool Run(const std::function<void()>& step);
  // The slideshow timer's tick, when the show is ready for it; `after` runs within the same step.
  bool Tick(const std::function<void()>& after = nullptr);
  // A key's command, carried out at once; `after` runs within the same step.
  bool Command(ShowCommand command, bool repeat, const std::function<void()>& after = nullptr);
  // Builds the lists and starts the timer (PrepareShow) as a step.
  bool Start();

 private:
  HWND window_;
  std::unique_ptr<ScreenShow> show_;
  bool inStep_ = false;
  bool failed_ = false;
};

}  // namespace glimm
