// glimmtool dialog-shot INIDIR OUTDIR [--dpi 96|144|192]: opens the settings dialog on a settings
// folder, captures every page and the version dialog to BMP files, and closes without writing.

#include <windows.h>

#include <cstdlib>
#include <functional>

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

int RunDialogShot(const Args& args) {
  const Args positional = Positional(args);
  if (positional.size() != 2) {
    Print("usage: glimmtool dialog-shot INIDIR OUTDIR [--dpi 96|144|192]\n");
    return 2;
  }
  const int dpi = std::atoi(Option(args, "--dpi", "96").c_str());
  if (dpi < 48 || dpi > 480) {
    Print("dialog-shot: --dpi must lie between 48 and 480\n");
    return 2;
  }
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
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

  AboutBox2* about = CreateAboutBox(dialog.Hwnd());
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

Registration reg{"dialog-shot", "INIDIR OUTDIR [--dpi 96|144|192]", RunDialogShot};

}  // namespace
}  // namespace glimm::tool
