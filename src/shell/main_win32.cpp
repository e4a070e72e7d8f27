#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "core/deferred_wake.h"
#include "core/wide_win32.h"
#include "shell/platform.h"

#include <cstdint>
#include <exception>

#include "core/text.h"
#include "imgcont/img_container.h"
#include "shell/main_form_win32.h"
#include "shell/app_title.h"
#include "shell/run_mode.h"

namespace {

// The program's exception box: what the platform's application object shows for an exception
// that escapes start-up or the message loop.
void ShowException(const char* what) {
  glimm::String text = glimm::Utf8ToString(what ? what : "");
  MessageBoxW(nullptr, glimm::WidePtr(text), glimm::WidePtr(glimm::kAppTitle), MB_OK | MB_ICONERROR);
}

int RunMessageLoop() {
  MSG msg;
  // Greater than 0 matters: WM_QUIT gives 0 and an error gives -1, and both must end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    glimm::WakeDeferred();  // the helpers a tick handed work to start now, in idle time
  }
  return 0;
}

int RunProgram(HINSTANCE instance) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  glimm::String first, second;
  if (argv && argc > 1) first = glimm::FromWide(argv[1]);
  if (argv && argc > 2) second = glimm::FromWide(argv[2]);
  LocalFree(argv);

  // A handle wider than the build's pointers names no window.
  HWND previewParent = nullptr;
  if (const auto handle = glimm::PreviewWindowArgument(first, second);
      handle && *handle <= static_cast<uint64_t>(UINTPTR_MAX))
    previewParent = reinterpret_cast<HWND>(static_cast<uintptr_t>(*handle));

  glimm::ImgContainer& images = glimm::TheImgContainer();
  glimm::TGlimmMainForm form(instance, glimm::ParseRunMode(first), images, previewParent);
  if (form.TerminateRequested()) return 0;
  return RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX icc{sizeof(icc),
                           ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  glimm::InstallPlatform();
  try {
    RunProgram(instance);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("");
  }
  // Balances only a successful initialisation. The form is a local of RunProgram, so it is
  // destroyed before COM closes.
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
