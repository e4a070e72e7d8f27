#include "shell/preview_show_win32.h"

#include "core/thread_priority.h"
#include "imgcont/img_container.h"
#include "shell/list_build.h"
#include "shell/preview_settings.h"
#include "shell/show_driver_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kPreviewClass[] = L"GlimmPreview";
// Looks for the given window between the show's ticks too, which stop when a step has thrown.
constexpr UINT_PTR kWatchTimerId = kSlideTimerId + 1;
constexpr UINT kWatchPeriodMs = 250;

}  // namespace

PreviewShow::PreviewShow(HWND parent, const SaverSettings& userSettings, ImgContainer& images,
                         const String& settingsFolder)
    : parent_(parent), settings_(PreviewSettings(userSettings)) {
  RECT client{};
  if (!parent_ || !IsWindow(parent_) || !GetClientRect(parent_, &client) || client.right <= 0 ||
      client.bottom <= 0)
    return;
  // A pointer of its own: the preview lies inside the settings window, whose pointer stays.
  RegisterWindowClass(kPreviewClass, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, CS_OWNDC,
                      true);
  CreateWindowOf(kPreviewClass, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, String(), parent_, 0, 0,
                 client.right, client.bottom);
  if (!hwnd_) return;
  SetTimer(hwnd_, kWatchTimerId, kWatchPeriodMs, nullptr);
  StartShow(images, settingsFolder);
}

PreviewShow::~PreviewShow() { EndShow(); }

void PreviewShow::StartShow(ImgContainer& images, const String& settingsFolder) {
  // The ticks come before the work handed to the worker and the effects' helper.
  SetThisThreadRole(ThreadRole::Window);
  // No box from a picture that does not load either: the show goes on with the next one.
  images.SetErrorReporter([](const String&, const String&) {});
  lists_ = std::make_unique<ListBuild>(ListBuildRequest{settings_, RealShowFiles(), settingsFolder,
                                                        DefaultIndexFile(settings_, settingsFolder)});
  ListBuild* lists = lists_.get();
  show_ = std::make_unique<ShowDriver>(
      hwnd_, settings_, images, settingsFolder, true, [lists] { return lists->Lists(); }, String(),
      ShowSurface::Preview);
  show_->Start();
}

void PreviewShow::EndShow() {
  if (hwnd_) KillTimer(hwnd_, kWatchTimerId);
  show_.reset();   // its timer ends, its worker is joined, the window's DC released
  lists_.reset();  // does not wait for a directory call that hangs (list_build.h)
}

bool PreviewShow::EndedWithParent() {
  if (IsWindow(parent_)) return false;
  DestroyWindow(hwnd_);
  return true;
}

LRESULT PreviewShow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (EndedWithParent()) return 0;
      if (wp == kSlideTimerId && show_ && show_->CanStep()) show_->Tick();
      return 0;
    case WM_SETCURSOR:
      // The class's arrow, not the show's hidden pointer.
      return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_DESTROY:
      EndShow();
      PostQuitMessage(0);
      return 0;
    default:
      return BlackWindow::HandleMessage(msg, wp, lp);
  }
}

}  // namespace glimm
