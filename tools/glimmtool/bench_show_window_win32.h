#pragma once

// What the benchmarks of the real show on a window share: the window, the show's settings, and
// the figures' arithmetic.

#include "shell/show_driver_win32.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/saver_settings.h"
#include "shell/show_window_win32.h"

namespace glimm::tool {

// A top-most black window of that size with its left edge at `left`, with its own DC as the
// screensaver's form has, hidden until shown, whose show is driven as the screensaver drives its
// own: its timer ticks and its keys' commands go through the show driver. A benchmark adds what
// it measures around them.
class BenchShowWindow : public BlackWindow {
 public:
  BenchShowWindow(int left, int width, int height);
  ~BenchShowWindow() override;
  void Drive(std::unique_ptr<ShowDriver> driver) { driver_ = std::move(driver); }
  // The show ends (its timer with it); the window stays.
  void StopShow() { driver_.reset(); }
  ShowDriver& Driver() { return *driver_; }
  Slideshow& Show() { return driver_->Show(); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  // The slideshow timer's message; by default the show's tick.
  virtual void OnTimer() { driver_->Tick(); }
  // A key's message; by default its command.
  virtual void OnKey(WPARAM key, LPARAM flags);
  // Any other message: true when handled, its result in *result.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) { return false; }

 private:
  std::unique_ptr<ShowDriver> driver_;
};

// The show over FOLDER\ImgSlst1.lst in turn, fitted, with the overlay in a corner: every effect
// or those of `effects` ("1,7"), the start tone `startImage`, `jikan` seconds a picture.
SaverSettings BenchShowSettings(const String& folder, int32_t startImage, const std::string& effects,
                                int32_t jikan);

// The value below which the share p of the values lie (0.5: the median, 1: the largest).
double Percentile(std::vector<double> values, double p);

}  // namespace glimm::tool
