/*
 * Ties a window handle to a C++ object and supplies the font and sizing helpers that dialogs use.
 * CreateWindowOf passes the object as the creation parameter, StaticProc stores it in the window's
 * user data, and later messages then reach HandleMessage. The shared hwnd_ tells the destructor
 * and the modal loop whether the window still exists. The class must be registered before
 * CreateWindowOf, and RunModal needs a created window.
 */
#include "settings/dialog_window_win32.h"

#include <vector>

namespace glimm {

String WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return String();
  // The size passed to GetWindowTextW includes the terminator, so 5 characters need room for 6.
  // The reported length may be too large, so the copied count sizes the string.
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  return String(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<size_t>(copied));
}

namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero stops the enumeration, as one match is enough.
  return 0;
}

bool FontFaceExists(const String& face) {
  // An empty face would enumerate all fonts and seem found. LF_FACESIZE includes the terminator,
  // so a longer name would be cut and could match another face.
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, WidePtr(face), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

String AvailableFontFace(const String& face) {
  if (FontFaceExists(face)) return face;
  static const std::vector<String> proportional{u"MS PGothic", u"Yu Gothic UI", u"Meiryo UI", u"IPAPGothic", u"IPAexGothic"};
  static const std::vector<String> fixed{u"MS Gothic", u"IPAGothic", u"IPAexGothic", u"Yu Gothic", u"Meiryo"};
  const std::vector<String>* relatives = nullptr;
  // Either spelling of the name selects the same relatives, and the first installed one in list
  // order wins.
  if (face == u"ＭＳ Ｐゴシック" || face == u"MS PGothic") relatives = &proportional;
  if (face == u"ＭＳ ゴシック" || face == u"MS Gothic") relatives = &fixed;
  if (relatives) {
    for (const String& relative : *relatives)
      if (FontFaceExists(relative)) return relative;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // Only the two Gothic faces fall back to the message font; another missing face is returned
  // unchanged for GDI to substitute.
  if (relatives && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    return FromWide(metrics.lfMessageFont.lfFaceName);
  return face;
}

FontHandle CreateUiFont(const wchar_t* face, int pixelHeight, int dpi, BYTE charset) {
  LOGFONTW font{};
  // A negative height asks for character height, not cell height: 12 pixels at 144 DPI give -18.
  font.lfHeight = -MulDiv(pixelHeight, dpi, 96);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = charset;
  font.lfQuality = DEFAULT_QUALITY;
  const String available = AvailableFontFace(FromWide(face));
  // The substitute may not cover the requested character set, which could make GDI pick yet
  // another face.
  if (available != FromWide(face)) font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, WidePtr(available), LF_FACESIZE);
  return FontHandle(CreateFontIndirectW(&font));
}

int DpiOfWindow(HWND window) {
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return dpi ? static_cast<int>(dpi) : 96;
}

void SetClientSize(HWND window, int width, int height, int dpi) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi));
  int outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so right and bottom are its size. If 400 was wanted and
  // 396 came out, the outer width grows by 4.
  if (client.right != width || client.bottom != height) {
    outerWidth += width - client.right;
    outerHeight += height - client.bottom;
    SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

WindowBase::~WindowBase() {
  if (hwnd_) {
    // Detaching first sends the messages of DestroyWindow to DefWindowProcW, because the derived
    // part of the object is already gone here.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void WindowBase::RegisterWindowClass(const wchar_t* className, HBRUSH background, HICON icon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = StaticProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}

bool WindowBase::CreateWindowOf(const wchar_t* className, DWORD exStyle, DWORD style, const String& caption,
                                HWND owner, int x, int y, int width, int height) {
  CreateWindowExW(exStyle, className, WidePtr(caption), style, x, y, width, height, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  // StaticProc sets hwnd_ during creation and clears it at WM_NCDESTROY, so it also reflects a
  // creation that failed midway.
  return hwnd_ != nullptr;
}

LRESULT CALLBACK WindowBase::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowBase* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set before HandleMessage runs, so handlers can use hwnd_ during creation.
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  // Messages that arrive before WM_NCCREATE find no object yet.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->HandleMessage(message, wParam, lParam);
  // The last message of a window: clearing hwnd_ ends a running modal loop and keeps the
  // destructor from destroying the window again. The object must outlive this call.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

int WindowBase::RunModal(HWND owner) {
  modalDone_ = false;
  modalResult_ = IDCANCEL;
  // An owner that was already disabled stays so afterwards, which keeps nested modal loops from
  // enabling it too early.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  MSG message{};
  bool quit = false;
  while (!modalDone_ && hwnd_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      quit = got == 0;
      break;
    }
    // Comes first because IsDialogMessageW would consume keys such as Tab, Enter and Esc.
    if (PreTranslate(message)) continue;
    if (!IsDialogMessageW(hwnd_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Enable the owner before the dialog goes, so that the owner gets the activation back.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
  // The loop has swallowed WM_QUIT, so it is posted again with its exit code for the outer message
  // loop.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return modalResult_;
}

void WindowBase::EndModal(int result) {
  modalResult_ = result;
  modalDone_ = true;
  // Wakes GetMessageW, which could otherwise keep waiting after modalDone_ is set from a sent
  // message.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
}

}  // namespace glimm
