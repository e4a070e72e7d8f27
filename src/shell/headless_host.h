#pragma once

// A host without a window, for glimmtool: the layout area is a given size, the clock is a given
// second, the warning goes to the error stream and the timer is only remembered.

#include "settings/saver_settings.h"
#include "shell/info_text.h"
#include "shell/show_ports.h"

namespace glimm {

class HeadlessHost : public SlideshowHost {
 public:
  HeadlessHost(Canvas& screen, Size area, int64_t seconds)
      : screen_(screen), area_(area), seconds_(seconds) {}

  Rect LayoutArea() override { return Rect{0, 0, area_.width, area_.height}; }
  int ScreenBits() override { return 32; }
  void ShowPointer(bool) override {}
  void ShowWarning(const String& text, const String& caption) override;
  void ShowError(const String& text, const String& caption) override;
  void StartTimer(int32_t) override {}  // the caller runs the ticks
  Canvas& Screen() override { return screen_; }
  // The given second as a UTC date and time, so that rendered frames repeat exactly.
  LocalTime Now() override;
  int64_t SecondsSinceEpoch() override { return seconds_; }
  void Beep() override {}

 private:
  Canvas& screen_;
  Size area_;
  int64_t seconds_;
};

// The settings as the slideshow reads them: from an INI file, or the defaults with WorkFolder
// set to a folder. *settingsFolder receives the folder used when WorkFolder is empty.
SaverSettings ReadShowSettings(const String& workFolderOrIni, String* settingsFolder);

}  // namespace glimm
