// glimmtool bench keys FOLDER [--size WxH] [--presses N]
// The real show on a top-most window over the pictures listed in FOLDER\ImgSlst1.lst (in turn,
// fitted, every effect, 20 s a picture): presses Right in the middle of a reveal, Right while the
// picture stands, and Left, N times each (10 by default), as posted key messages, and times each
// key until the new picture's first frame has reached the screen. Between the rounds it goes
// forward again with keys it does not time. tools/bench_show.sh makes the photographs and the list
// (BENCH=keys).

// clang-format off
// First: it takes back <windows.h>'s TextOut macro before canvas.h declares Canvas::TextOut.
#include "core/deferred_wake.h"
#include "core/thread_priority.h"
#include "shell/slideshow_host_win32.h"
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "bench_show_window_win32.h"
#include "imgcont/com_session.h"
#include "render_surface.h"
#include "shell/main_form_win32.h"
#include "shell/show_keys.h"
#include "shell/show_window_win32.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the bench does next, in this order, round after round.
enum class Move { RightMidReveal, RightStanding, Left, BackRight, OnRight };
constexpr int kMoves = 5;
constexpr int kTimedMoves = 3;
const char* const kMoveNames[kTimedMoves] = {"right mid-reveal", "right standing", "left"};

struct KeysBench {
  ScreenShow* show = nullptr;
  int presses = 10;
  int move = 0;
  int round = 0;
  bool inStep = false;
  bool keyPending = false;
  Clock::time_point keyPosted{};
  int32_t fromPosition = -1;
  int ticksWaited = 0;
  std::vector<double> times[kTimedMoves];
  bool done = false;
};

// Whether the picture on the screen is at the tick where the move's key goes.
bool TimeFor(const KeysBench& self, const Slideshow& show) {
  const int tick = show.TickIndex();
  switch (static_cast<Move>(self.move)) {
    case Move::RightMidReveal:
      return show.EffectType() != 0 && tick == 40;
    case Move::RightStanding:
      return tick == show.Timing().EffectFrames + 5;
    case Move::Left:
      return tick == 40;
    case Move::BackRight:
      return self.ticksWaited >= 2;
    case Move::OnRight:
      return self.ticksWaited >= 24;  // the next new picture is prepared meanwhile
  }
  return false;
}

// After a step (a tick's or a key's): times the key once its picture's first frame is drawn.
void AfterStep(HWND hwnd, KeysBench& self) {
  Slideshow& show = self.show->Show();
  if (self.keyPending) {
    if (show.Waiting() || show.TickIndex() != 1 || show.CurrentPosition() == self.fromPosition) return;
    GdiFlush();
    if (self.move < kTimedMoves) self.times[self.move].push_back(Ms(Clock::now() - self.keyPosted));
    self.keyPending = false;
    self.ticksWaited = 0;
    self.move = (self.move + 1) % kMoves;
    if (self.move == 0 && ++self.round >= self.presses) self.done = true;
    return;
  }
  ++self.ticksWaited;
  if (show.Waiting() || !TimeFor(self, show)) return;
  self.keyPending = true;
  self.fromPosition = show.CurrentPosition();
  self.keyPosted = Clock::now();
  const bool left = static_cast<Move>(self.move) == Move::Left;
  PostMessageW(hwnd, WM_KEYDOWN, left ? vk::Left : vk::Right, 1);
}

LRESULT CALLBACK KeysProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<KeysBench*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_TIMER:
      if (wp != kSlideTimerId || self->inStep || !self->show->StepReady()) return 0;
      self->inStep = true;
      self->show->SlideStep();
      self->inStep = false;
      AfterStep(hwnd, *self);
      return 0;
    case WM_KEYDOWN: {
      if (self->inStep) return 0;
      self->inStep = true;
      const bool repeat = (lp & (1 << 30)) != 0;
      self->show->Show().Command(CommandForKey(static_cast<uint32_t>(wp), repeat), repeat);
      self->inStep = false;
      AfterStep(hwnd, *self);
      return 0;
    }
    default: {
      LRESULT result = 0;
      if (HandleBlackWindow(hwnd, msg, &result)) return result;
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
  }
}

int RunBenchKeys(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  if (positional.empty() || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height)) {
    Print("usage: glimmtool bench keys FOLDER [--size WxH] [--presses N]\n");
    return 2;
  }
  ComSession com;
  RequestTimerResolution();
  HWND window = MakeBenchShowWindow(L"GlimmBenchKeys", KeysProc, width, height);
  if (!window) {
    std::fprintf(stderr, "bench keys: no window\n");
    return 1;
  }
  const String folder = Utf8ToString(positional[0]);
  auto show = std::make_unique<ScreenShow>(window, BenchShowSettings(folder, 5, "", 20), TheImgContainer(),
                                           folder, true);
  KeysBench state;
  state.show = show.get();
  state.presses = std::max(1, std::atoi(Option(args, "--presses", "10").c_str()));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  SetThisThreadRole(ThreadRole::Window);  // as the screensaver's window
  show->PrepareShow();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG msg;
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    WakeDeferred();
  }
  KillTimer(window, kSlideTimerId);
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  show.reset();
  DestroyWindow(window);

  char line[256];
  for (int i = 0; i < kTimedMoves; ++i) {
    std::string all;
    for (double ms : state.times[i]) {
      std::snprintf(line, sizeof line, " %.0f", ms);
      all += line;
    }
    std::snprintf(line, sizeof line, "%s ms: median %.1f worst %.1f (%zu keys):", kMoveNames[i],
                  Percentile(state.times[i], 0.5), Percentile(state.times[i], 1.0), state.times[i].size());
    Print(line + all + "\n");
  }
  std::vector<double> right = state.times[0];
  right.insert(right.end(), state.times[1].begin(), state.times[1].end());
  std::snprintf(line, sizeof line, "right ms: %.1f left ms: %.1f\n", Percentile(right, 1.0),
                Percentile(state.times[2], 1.0));
  Print(line);
  return 0;
}

const BenchRegistration reg{"keys", "FOLDER [--size WxH] [--presses N]", RunBenchKeys};

}  // namespace

}  // namespace glimm::tool
