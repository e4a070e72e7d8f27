// glimmtool preview-host SCR|in-process [--ini INI] [--switch /p|/p:|-p] [--stop-file FILE]
// [--hold SECONDS]: a stand-in
// for Windows' screen saver settings, for the tests of the little preview. It shows a top-level
// window with a grey 152 x 112 child (the settings' monitor picture), starts "SCR /p <child>"
// (the handle after a space, or right after the switch when it ends in a colon), and waits for
// the screensaver's window inside the child. Then it holds until FILE exists (or SECONDS pass),
// destroys its window as the settings do when they close, and waits for the screensaver to end.
//
// With "in-process" in place of SCR the preview show runs inside glimmtool itself, on the child (the same
// window and show the screensaver makes, from the settings of the INI file given with --ini): Wine draws
// nothing that another process paints into a window of this one, so a screenshot sees the
// preview's picture this way only. The preview then ends when its window goes with the parent's
// and the message loop is asked to end.
//
// Lines printed: "preview-host: shown X,Y WxH" (the screensaver's window on the screen) once it
// appeared, then "preview-host: ended N ms after the window went". Exit code 0 when both came,
// 1 when the window did not appear, was not the child's size, or the screensaver kept running
// (it is then ended).

#include <windows.h>

#include <memory>
#include <string>

#include "command_registry.h"
#include "core/deferred_wake.h"
#include "core/text.h"
#include "core/wide_win32.h"
#include "imgcont/img_container.h"
#include "settings/settings_store.h"
#include "shell/show_set_win32.h"

namespace glimm::tool {
namespace {

constexpr wchar_t kHostClass[] = L"GlimmPreviewHost";
constexpr wchar_t kMonitorClass[] = L"GlimmPreviewMonitor";
constexpr wchar_t kPreviewClass[] = L"GlimmPreview";  // the screensaver's preview window
constexpr int kMonitorWidth = 152, kMonitorHeight = 112;
constexpr DWORD kAppearLimitMs = 60000;
constexpr DWORD kEndLimitMs = 5000;

void RegisterClassOf(const wchar_t* name, COLORREF colour) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(colour);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

bool quitPosted = false;

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitPosted = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    WakeDeferred();
  }
}

// Pumps the window's messages for up to `ms`, or until `done` is true; true when it was.
template <typename Done>
bool PumpUntil(DWORD ms, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

std::wstring ToWide(const std::string& utf8) { return std::wstring(WidePtr(Utf8ToString(utf8))); }

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PreviewFillsChild(HWND preview, HWND monitor) {
  RECT area{};
  GetWindowRect(preview, &area);
  POINT origin{0, 0};
  ClientToScreen(monitor, &origin);
  Print("preview-host: shown " + std::to_string(area.left) + "," + std::to_string(area.top) + " " +
        std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top) + "\n");
  if (area.left == origin.x && area.top == origin.y && area.right - area.left == kMonitorWidth &&
      area.bottom - area.top == kMonitorHeight)
    return true;
  Print("preview-host: the preview does not fill the child\n");
  return false;
}

int RunInProcess(const Args& args, HWND host, HWND monitor, const std::wstring& stopFile, DWORD holdMs) {
  const String ini = Utf8ToString(Option(args, "--ini", ""));
  SaverSettings settings;
  SharedParams params;
  LoadSaverSettings(ini, settings, params, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // As "/p" runs it: the run's set of shows with the preview as its one member.
  auto preview = std::make_unique<ShowSet>(RunMode::Preview, nullptr, monitor, settings, TheImgContainer(),
                                           ExtractFileDir(ini));
  preview->Start();
  HWND window = FindWindowExW(monitor, nullptr, kPreviewClass, nullptr);
  if (!preview->PreviewShown() || !window) {
    Print("preview-host: no preview window inside the child\n");
    DestroyWindow(host);
    return 1;
  }
  if (!PreviewFillsChild(window, monitor)) {
    DestroyWindow(host);
    return 1;
  }
  PumpUntil(holdMs, [&] { return quitPosted || (!stopFile.empty() && FileExists(stopFile)); });
  if (quitPosted) {
    Print("preview-host: the preview ended while its window was there\n");
    DestroyWindow(host);
    return 1;
  }
  DestroyWindow(host);
  const DWORD gone = GetTickCount();
  if (!PumpUntil(kEndLimitMs, [&] { return quitPosted && !preview->PreviewShown(); })) {
    Print("preview-host: the preview still runs after the window went\n");
    return 1;
  }
  preview.reset();
  Print("preview-host: ended " + std::to_string(GetTickCount() - gone) + " ms after the window went\n");
  return 0;
}

int RunPreviewHost(const Args& args) {
  const Args positional = Positional(args);
  if (positional.size() != 1) {
    Print(
        "usage: glimmtool preview-host SCR|in-process [--ini INI] [--switch /p] [--stop-file FILE] [--hold "
        "SECONDS]\n");
    return 2;
  }
  const std::wstring scr = ToWide(positional[0]);
  const std::string switchText = Option(args, "--switch", "/p");
  const std::wstring stopFile = ToWide(Option(args, "--stop-file", ""));
  const DWORD holdMs = static_cast<DWORD>(std::stoul(Option(args, "--hold", "60"))) * 1000;

  RegisterClassOf(kHostClass, RGB(240, 240, 240));
  RegisterClassOf(kMonitorClass, RGB(128, 128, 128));
  HWND host = CreateWindowExW(0, kHostClass, L"Glimm preview host",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 320, 260, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND monitor =
      CreateWindowExW(0, kMonitorClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 60, 40, kMonitorWidth,
                      kMonitorHeight, host, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!host || !monitor) {
    Print("preview-host: no window\n");
    return 1;
  }
  PumpUntil(300, [] { return false; });
  if (positional[0] == "in-process") return RunInProcess(args, host, monitor, stopFile, holdMs);

  const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(monitor));
  const std::string command = "\"" + positional[0] + "\" " + switchText +
                              (!switchText.empty() && switchText.back() == ':' ? "" : " ") + handle;
  std::wstring commandLine = ToWide(command);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(scr.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    Print("preview-host: cannot start " + positional[0] + "\n");
    DestroyWindow(host);
    return 1;
  }
  CloseHandle(process.hThread);
  auto ended = [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; };
  auto finish = [&](int code) {
    if (!ended()) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    if (IsWindow(host)) DestroyWindow(host);
    return code;
  };

  HWND preview = nullptr;
  if (!PumpUntil(kAppearLimitMs,
                 [&] {
                   preview = FindWindowExW(monitor, nullptr, kPreviewClass, nullptr);
                   return preview != nullptr || ended();
                 }) ||
      !preview) {
    Print("preview-host: no preview window inside the child\n");
    return finish(1);
  }
  if (!PreviewFillsChild(preview, monitor)) return finish(1);

  PumpUntil(holdMs, [&] { return ended() || (!stopFile.empty() && FileExists(stopFile)); });
  if (ended()) {
    Print("preview-host: the screensaver ended while its window was there\n");
    return finish(1);
  }
  DestroyWindow(host);
  const DWORD gone = GetTickCount();
  if (!PumpUntil(kEndLimitMs, ended)) {
    Print("preview-host: the screensaver still runs " + std::to_string(kEndLimitMs) +
          " ms after the window went\n");
    return finish(1);
  }
  Print("preview-host: ended " + std::to_string(GetTickCount() - gone) + " ms after the window went\n");
  return finish(0);
}

const Registration reg{"preview-host", "SCR [--switch /p] [--stop-file FILE] [--hold SECONDS]",
                       RunPreviewHost};

}  // namespace
}  // namespace glimm::tool
