#include "settings/preview_window_win32.h"

#include "imgcont/display_colour_win32.h"
#include "core/bitmap.h"
#include "imgcont/img_container.h"
#include "settings/dialog_preview.h"

namespace glimm {

namespace {

constexpr wchar_t kClassName[] = L"GlimmPreviewWindow";

uint32_t WindowColour() {
  const COLORREF c = GetSysColor(COLOR_BTNFACE);
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// The work area of the monitor the owner (the settings dialog) is on.
RECT OwnerWorkArea(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

}  // namespace

bool PreviewWindow::Create(HWND owner) {
  RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), nullptr);
  if (!CreateWindowOf(kClassName, 0, WS_OVERLAPPEDWINDOW, u"画像イメージ", owner, 305, 23, 100, 100))
    return false;
  SetClientSize({225, 518});
  return true;
}

void PreviewWindow::SetClientSize(Size client) {
  glimm::SetClientSize(hwnd_, client.width, client.height, DpiOfWindow(hwnd_));
}

Size PreviewWindow::RoomForClient() const {
  const RECT work = OwnerWorkArea(hwnd_);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)),
                           static_cast<UINT>(DpiOfWindow(hwnd_)));
  return Size{(work.right - work.left) - (frame.right - frame.left),
              (work.bottom - work.top) - (frame.bottom - frame.top)};
}

void PreviewWindow::KeepInsideWorkArea() {
  // The window keeps its place unless part of it would leave the work area.
  const RECT work = OwnerWorkArea(hwnd_);
  RECT box;
  GetWindowRect(hwnd_, &box);
  LONG x = box.left, y = box.top;
  if (box.right > work.right) x -= box.right - work.right;
  if (box.bottom > work.bottom) y -= box.bottom - work.bottom;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  if (x != box.left || y != box.top)
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::ShowPreview(const String& path, int dispImgSize) {
  if (!hwnd_) return;
  try {
    Bitmap bitmap;
    const Size room = RoomForClient();
    // A picture the window shows smaller (a JPEG) is reduced to about that size as it is decoded;
    // the window's size comes from the picture's full size.
    const ShownSizeRule shown = [dispImgSize, room](Size upright) {
      return PreviewShrunkSize(upright, dispImgSize, room);
    };
    Size size;
    // In the colours of the monitor the preview stands on.
    if (!images_.LoadPictureShown(path, bitmap, *DisplayColourOfWindow(hwnd_), shown, &size) ||
        bitmap.Empty())
      return;
    // Transparent parts show the window's colour.
    std::vector<uint32_t> pixels = PreviewPixels(bitmap, WindowColour());
    if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    const Size client = PreviewClientSize(size, dispImgSize);
    const Size fitted = FitPreviewIntoRoom(client, room);
    stretch_ = PreviewStretches(dispImgSize) || !(fitted == client);
    SetClientSize(fitted);
    KeepInsideWorkArea();
    pixels_ = std::move(pixels);
    picture_ = Size{bitmap.Width(), bitmap.Height()};  // the pixels as decoded
    InvalidateRect(hwnd_, nullptr, TRUE);
  } catch (...) {
    // A picture that cannot be shown leaves the window as far as it got, without a message.
  }
}

void PreviewWindow::Close() {
  if (hwnd_ && IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT PreviewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      ShowWindow(hwnd_, SW_HIDE);  // the close button hides; the next preview shows it again
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      if (stretch_) InvalidateRect(hwnd_, nullptr, TRUE);
      break;
  }
  return WindowBase::HandleMessage(message, wParam, lParam);
}

void PreviewWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  if (!pixels_.empty()) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture_.width;
    info.bmiHeader.biHeight = -picture_.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = stretch_ ? client.right : picture_.width;
    const int height = stretch_ ? client.bottom : picture_.height;
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, picture_.width, picture_.height, pixels_.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(hwnd_, &paint);
}

}  // namespace glimm
