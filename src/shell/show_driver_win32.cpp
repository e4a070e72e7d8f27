#include "shell/show_driver_win32.h"

#include <exception>
#include <utility>

#include "core/wide_win32.h"
#include "shell/app_title.h"

namespace glimm {

ShowDriver::ShowDriver(HWND window, std::unique_ptr<ScreenShow> show)
    : window_(window), show_(std::move(show)) {}

ShowDriver::~ShowDriver() {
  KillTimer(window_, kSlideTimerId);
  show_.reset();  // releases the window's DC and closes the music
}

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

bool ShowDriver::Tick(const std::function<void()>& after) {
  if (!show_->StepReady()) return false;
  return Run([&] {
    show_->SlideStep();
    if (after) after();
  });
}

bool ShowDriver::Command(ShowCommand command, bool repeat, const std::function<void()>& after) {
  return Run([&] {
    show_->Show().Command(command, repeat);
    if (after) after();
  });
}

bool ShowDriver::Start() {
  return Run([&] { show_->PrepareShow(); });
}

}  // namespace glimm
