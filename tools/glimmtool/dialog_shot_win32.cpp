// glimmtool dialog-shot INIDIR OUTDIR [--dpi 96|144|192] [--program SCR]: opens the settings dialog
// on a settings folder, captures every page and the version dialog (with the version resource of
// SCR, by default the screensaver beside this tool) to BMP files, and closes without writing.
//
// A user at another DPI sees more than a dialog laid out anew: the system draws check boxes, radio
// buttons and spin arrows at its own DPI. So for a DPI other than the system's the command sets the
// user's DPI in the registry ("LogPixels" of HKCU\Control Panel\Desktop), runs itself again, and
// puts the old value back. Under Wine without a window manager nothing draws the windows' frames;
// that run has Wine draw them itself (its X11 driver's "Decorated" N for this tool alone).

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "command_registry.h"
#include "core/bmp_writer.h"
#include "core/file_system.h"
#include "imgcont/img_container.h"
#include "settings/settings_dialog_win32.h"
#include "shell/about_box_win32.h"

namespace glimm::tool {
namespace {

void PumpFor(DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  MSG message;
  while (static_cast<int>(until - GetTickCount()) > 0) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// Copies the window as it is on the screen.
bool CaptureWindow(HWND window, const String& path) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(300);
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  Bitmap bitmap;
  if (width <= 0 || height <= 0 || !bitmap.Create(width, height, PixelFormat::Bits24)) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP shot = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, shot);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const int rows =
      GetDIBits(memory, shot, 0, static_cast<UINT>(height), bitmap.Bits(), &info, DIB_RGB_COLORS);
  DeleteObject(shot);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rows == height && WriteBmpFile(path, bitmap);
}

// A value of the registry that is changed for a while and then put back as it was.
class RegistryOverride {
 public:
  RegistryOverride(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
      : name_(name) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD oldSize = sizeof(old_);
    hadValue_ = RegQueryValueExW(key_, name, nullptr, &oldType_, old_, &oldSize) == ERROR_SUCCESS;
    oldSize_ = oldSize;
    RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size);
  }
  ~RegistryOverride() {
    if (!key_) return;
    if (hadValue_)
      RegSetValueExW(key_, name_, 0, oldType_, old_, oldSize_);
    else
      RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }
  RegistryOverride(const RegistryOverride&) = delete;
  RegistryOverride& operator=(const RegistryOverride&) = delete;

 private:
  HKEY key_ = nullptr;
  const wchar_t* name_;
  bool hadValue_ = false;
  DWORD oldType_ = 0, oldSize_ = 0;
  BYTE old_[256] = {};
};

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Runs this command line again with "--again 1" and returns its exit code.
int RunAgain() {
  std::wstring command = GetCommandLineW();
  command += L" --again 1";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// The screensaver beside this tool.
String ScreensaverBesideTool() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return String();
  String file = FromWide(path);
  const size_t slash = file.rfind(u'\\');
  return file.substr(0, slash == String::npos ? 0 : slash + 1) +
         (GLIMM_BITS == 64 ? u"Glimm64S.scr" : u"Glimm32S.scr");
}

int RunDialogShot(const Args& args) {
  const Args positional = Positional(args);
  if (positional.size() != 2) {
    Print("usage: glimmtool dialog-shot INIDIR OUTDIR [--dpi 96|144|192] [--program SCR]\n");
    return 2;
  }
  const int dpi = std::atoi(Option(args, "--dpi", "96").c_str());
  if (dpi < 48 || dpi > 480) {
    Print("dialog-shot: --dpi must lie between 48 and 480\n");
    return 2;
  }
  const bool again = Option(args, "--again", "0") == "1";
  if (!again && (dpi != static_cast<int>(GetDpiForSystem()) || RunningUnderWine())) {
    const DWORD logPixels = static_cast<DWORD>(dpi);
    const RegistryOverride userDpi(L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &logPixels,
                                   sizeof(logPixels));
    const wchar_t no[] = L"N";
    std::optional<RegistryOverride> frames;
    if (RunningUnderWine())
      frames.emplace(L"Software\\Wine\\AppDefaults\\glimmtool.exe\\X11 Driver", L"Decorated", REG_SZ, no,
                     static_cast<DWORD>(sizeof(no)));
    const int code = RunAgain();
    if (code >= 0) return code;
    Print("dialog-shot: could not run again at " + std::to_string(dpi) +
          " DPI; the dialog is laid out anew\n");
  }
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (dpi != static_cast<int>(GetDpiForSystem()))
    Print("dialog-shot: the system runs at " + std::to_string(GetDpiForSystem()) +
          " DPI; check boxes and arrows keep that size\n");
  const String iniDir = Utf8ToString(positional[0]);
  const String outDir = IncludeTrailingBackslash(Utf8ToString(positional[1]));
  if (!ForceDirectories(outDir)) {
    Print("dialog-shot: cannot create " + positional[1] + "\n");
    return 1;
  }
  const String iniFile =
      IncludeTrailingBackslash(iniDir) + (GLIMM_BITS == 64 ? u"Glimm64S.ini" : u"Glimm32S.ini");
  ImgContainer images;
  SettingsDialogWindow dialog(images, iniFile, iniDir, nullptr);
  if (!dialog.Create(nullptr, u"スライドショーの設定")) {
    Print("dialog-shot: the dialog could not be created\n");
    return 1;
  }
  if (dpi != dialog.Dpi()) {
    dialog.ApplyDpi(dpi);
    CentreOnMonitor(dialog.Hwnd(), nullptr, MonitorArea::Work);  // as the dialog does at a new DPI
  }
  ShowWindow(dialog.Hwnd(), SW_SHOW);
  SetForegroundWindow(dialog.Hwnd());
  PumpFor(300);

  struct Shot {
    const char* file;
    OuterPage outer;
    InnerPage inner;
    int howtosel;
  };
  const int storedHowtosel = dialog.Model().RGhHowtosel;
  const Shot shots[] = {
      {"settings_display.bmp", OuterPage::ImgSet, InnerPage::Display, storedHowtosel},
      {"settings_effects.bmp", OuterPage::ImgSet, InnerPage::Effects, storedHowtosel},
      {"settings_files.bmp", OuterPage::SelImg, InnerPage::Effects, 0},
      {"settings_folders.bmp", OuterPage::SelImg, InnerPage::Effects, 1},
      {"settings_bgm.bmp", OuterPage::SelBGM, InnerPage::Effects, storedHowtosel},
  };
  int failures = 0;
  for (const Shot& shot : shots) {
    dialog.Model().SetHowtosel(shot.howtosel);
    dialog.ShowPage(shot.outer, shot.inner);
    const bool written = CaptureWindow(dialog.Hwnd(), outDir + Utf8ToString(shot.file));
    Print(std::string(written ? "wrote " : "FAILED ") + shot.file + "\n");
    failures += written ? 0 : 1;
  }
  dialog.Model().SetHowtosel(storedHowtosel);

  const String program = Option(args, "--program", "").empty() ? ScreensaverBesideTool()
                                                               : Utf8ToString(Option(args, "--program", ""));
  AboutBox2* about = CreateAboutBox(dialog.Hwnd(), program);
  if (about) {
    ShowWindow(AboutBoxWindow(about), SW_SHOW);
    SetForegroundWindow(AboutBoxWindow(about));
    const bool written = CaptureWindow(AboutBoxWindow(about), outDir + u"version.bmp");
    Print(std::string(written ? "wrote " : "FAILED ") + "version.bmp\n");
    failures += written ? 0 : 1;
    DestroyAboutBox(about);
  } else {
    ++failures;
  }
  // Nothing is written: the dialog goes without OK.
  return failures == 0 ? 0 : 1;
}

Registration reg{"dialog-shot", "INIDIR OUTDIR [--dpi 96|144|192] [--program SCR]", RunDialogShot};

}  // namespace
}  // namespace glimm::tool
