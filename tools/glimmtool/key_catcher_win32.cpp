// glimmtool key-catcher FILE [--seconds N]: an ordinary window, titled "glimm key catcher", that
// writes a line to FILE for every key it receives (WM_KEYDOWN, WM_KEYUP and WM_CHAR) and ends after N
// seconds (60) or when closed. The end-to-end tests give it the focus before the screensaver
// starts, to see that no key meant for the show reaches another program.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_registry.h"
#include "core/text.h"
#include "core/wide_win32.h"

namespace glimm::tool {
namespace {

constexpr wchar_t kCatcherClass[] = L"GlimmKeyCatcher";
std::FILE* logFile = nullptr;

void Log(const char* kind, WPARAM value) {
  if (!logFile) return;
  std::fprintf(logFile, "%s %u\n", kind, static_cast<unsigned>(value));
  std::fflush(logFile);
}

LRESULT CALLBACK CatcherProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Log("keydown", wp);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      Log("keyup", wp);
      break;
    case WM_CHAR:
      Log("char", wp);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void CALLBACK EndCatching(HWND window, UINT, UINT_PTR, DWORD) { DestroyWindow(window); }

int RunKeyCatcher(const Args& args) {
  const Args positional = Positional(args);
  if (positional.size() != 1) {
    Print("usage: glimmtool key-catcher FILE [--seconds N]\n");
    return 2;
  }
  const int seconds = std::atoi(Option(args, "--seconds", "60").c_str());
  logFile = _wfopen(WidePtr(Utf8ToString(positional[0])), L"w");
  if (!logFile) {
    Print("key-catcher: cannot write " + positional[0] + "\n");
    return 1;
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = CatcherProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kCatcherClass;
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, kCatcherClass, L"glimm key catcher", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                40, 320, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);
  SetFocus(window);
  SetTimer(window, 1, static_cast<UINT>(seconds > 0 ? seconds : 60) * 1000u, EndCatching);
  Print("ready\n");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  std::fclose(logFile);
  logFile = nullptr;
  return 0;
}

const Registration reg{"key-catcher", "FILE [--seconds N]", RunKeyCatcher};

}  // namespace
}  // namespace glimm::tool
