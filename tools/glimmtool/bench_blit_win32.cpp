// glimmtool bench blit [--size WxH] [--copies N]
// What one copy of a whole picture to the screen costs on this machine with nothing else to do:
// a picture of the screen's height at 3:2 (a photograph fitted to the screen), copied from its
// DIB section to a top-most window of that size every 125 ms (the show's tick), as the show's
// first and last steps and effects 1 and 7 copy it, and for comparison into another DIB section.
// Its worst case is the floor under the show's longest tick: `bench show` cannot do better.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_registry.h"
#include "bench_show_window_win32.h"
#include "render_surface.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A 32-bit DIB section selected into its own memory DC.
struct Picture {
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  Picture(HDC like, int width, int height, int fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    std::memset(bits, fill, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    dc = CreateCompatibleDC(like);
    old = SelectObject(dc, bitmap);
  }
  ~Picture() {
    if (dc) {
      SelectObject(dc, old);
      DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
};

// Copies `from` into `to` on each of `copies` ticks of 125 ms; the copies' durations.
std::vector<double> TimeCopies(HWND window, HDC to, int x, const Picture& from, const Picture& other,
                               int width, int height, int copies) {
  std::vector<double> times;
  SetTimer(window, 1, 125, nullptr);
  MSG msg;
  while (static_cast<int>(times.size()) < copies && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != WM_TIMER) {
      DispatchMessageW(&msg);
      continue;
    }
    const Picture& source = times.size() % 2 ? other : from;  // new pixels every time
    const auto start = Clock::now();
    BitBlt(to, x, 0, width, height, source.dc, 0, 0, SRCCOPY);
    GdiFlush();
    times.push_back(Ms(Clock::now() - start));
  }
  KillTimer(window, 1);
  return times;
}

void PrintFigures(const char* what, const std::vector<double>& times) {
  std::printf("%s ms: median %.2f p90 %.2f p99 %.2f worst %.2f (%zu copies)\n", what, Percentile(times, 0.5),
              Percentile(times, 0.9), Percentile(times, 0.99), Percentile(times, 1.0), times.size());
}

int RunBenchBlit(const Args& args) {
  int width = 0, height = 0;
  if (!ParseSize(Option(args, "--size", "3840x2160"), &width, &height)) {
    std::printf("usage: glimmtool bench blit [--size WxH] [--copies N]\n");
    return 2;
  }
  const int copies = std::max(10, std::atoi(Option(args, "--copies", "200").c_str()));
  const int pictureWidth = std::min(width, height * 3 / 2);
  // The window a show would draw on, without a show.
  BenchShowWindow bench(0, width, height);
  HWND window = bench.Hwnd();
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  HDC screen = GetDC(window);
  const Picture first(screen, pictureWidth, height, 0x40), second(screen, pictureWidth, height, 0x80);
  const Picture target(screen, pictureWidth, height, 0);
  if (!first.dc || !second.dc || !target.dc) {
    std::fprintf(stderr, "bench blit: no pictures\n");
    return 1;
  }
  std::printf("copies of %dx%d (%.1f MB) every 125 ms\n", pictureWidth, height,
              pictureWidth * static_cast<double>(height) * 4 / 1e6);
  PrintFigures("to the window", TimeCopies(window, screen, (width - pictureWidth) / 2, first, second,
                                           pictureWidth, height, copies));
  PrintFigures("to memory", TimeCopies(window, target.dc, 0, first, second, pictureWidth, height, copies));
  ReleaseDC(window, screen);
  return 0;
}

const BenchRegistration reg{"blit", "[--size WxH] [--copies N]", RunBenchBlit};

}  // namespace

}  // namespace glimm::tool
