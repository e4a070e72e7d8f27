#include "settings/preview_window_win32.h"

#include "core/bitmap.h"
#include "imgcont/img_container.h"
#include "settings/dialog_preview.h"

namespace glimm {

namespace {

constexpr wchar_t kClassName[] = L"GlimmPreviewWindow";

// Converts any stored format to top-down 32-bit rows that GDI stretches without a palette.
std::vector<uint32_t> ToBgra(const Bitmap& bitmap) {
  std::vector<uint32_t> pixels(static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width());
    for (int x = 0; x < bitmap.Width(); ++x) out[x] = ReadPixelArgb(bitmap, row, x) | 0xFF000000u;
  }
  return pixels;
}

}  // namespace

bool PreviewWindow::Create(HWND owner) {
  RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), nullptr);
  if (!CreateWindowOf(kClassName, 0, WS_OVERLAPPEDWINDOW, u"画像イメージ", owner, 305, 23, 100, 100)) return false;
  SetClientSize({225, 518});
  return true;
}

void PreviewWindow::SetClientSize(Size client) {
  glimm::SetClientSize(hwnd_, client.width, client.height, DpiOfWindow(hwnd_));
}

void PreviewWindow::ShowPreview(const String& path, int dispImgSize) {
  if (!hwnd_) return;
  try {
    Bitmap bitmap;
    if (!images_.LoadPicture(path, bitmap) || bitmap.Empty()) return;
    std::vector<uint32_t> pixels = ToBgra(bitmap);
    if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    const Size size{bitmap.Width(), bitmap.Height()};
    stretch_ = PreviewStretches(dispImgSize);
    SetClientSize(PreviewClientSize(size, dispImgSize));
    pixels_ = std::move(pixels);
    picture_ = size;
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
