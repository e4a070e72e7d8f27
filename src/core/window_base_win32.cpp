/*
 * Carries Win32 messages to window objects, runs their modal loops, and measures and places
 * windows. Creation passes the object through WM_NCCREATE, where StaticProc stores it in the
 * window's user data and sets hwnd_; later messages find it there and go to HandleMessage. hwnd_
 * stays set until WM_NCDESTROY, and CreateWindowOf and the modal loop read it to learn whether the
 * window exists. The class must be registered before CreateWindowOf, and the window created before
 * RunModal.
 */
#include "core/window_base_win32.h"

#include <vector>

#include "core/wide_win32.h"

namespace glimm {

String WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return String();
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  // The length reported first can exceed the text, so the count really copied sets the size.
  return FromWide(buffer.data(), static_cast<size_t>(copied));
}

int DpiOfWindow(HWND window) {
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return dpi ? static_cast<int>(dpi) : 96;
}

void SetClientSize(HWND window, int width, int height, int dpi) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                           static_cast<UINT>(dpi));
  int outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(window, &client);
  if (client.right != width || client.bottom != height) {
    // Asked for 800 and given a client width of 796, the outer width grows by 4.
    outerWidth += width - client.right;
    outerHeight += height - client.bottom;
    SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CentreOnMonitor(HWND window, HWND reference, MonitorArea area) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(reference ? reference : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& bounds = area == MonitorArea::Work ? monitor.rcWork : monitor.rcMonitor;
  RECT frame;
  GetWindowRect(window, &frame);
  // Adding the monitor's left edge keeps the window on that monitor: bounds 1920 to 3840 and a
  // width of 800 give 1920 + 560 = 2480.
  const int x = bounds.left + ((bounds.right - bounds.left) - (frame.right - frame.left)) / 2;
  const int y = bounds.top + ((bounds.bottom - bounds.top) - (frame.bottom - frame.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowBase::~WindowBase() {
  if (hwnd_) {
    // With the pointer cleared first, the messages of DestroyWindow go to the default procedure:
    // the derived part of the object is already gone here.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void WindowBase::RegisterWindowClass(const wchar_t* className, HBRUSH background, HICON icon, UINT classStyle,
                                     bool pointer) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // A name already registered keeps its first settings; the other arguments are then ignored.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = classStyle;
  wc.lpfnWndProc = StaticProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = pointer ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}

bool WindowBase::CreateWindowOf(const wchar_t* className, DWORD exStyle, DWORD style, const String& caption,
                                HWND owner, int x, int y, int width, int height) {
  CreateWindowExW(exStyle, className, WidePtr(caption), style, x, y, width, height, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  // StaticProc sets hwnd_ during the call and clears it again at WM_NCDESTROY if creation fails
  // later, so it tells the outcome.
  return hwnd_ != nullptr;
}

LRESULT CALLBACK WindowBase::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowBase* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
  // attached yet.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->HandleMessage(message, wParam, lParam);
  // Cleared only after the handler, which may still use hwnd_; the object must outlive its
  // handling of this message.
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
  // An owner that was already disabled stays so afterwards, as nested dialogs need.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  MSG message{};
  bool quit = false;
  // Destroying the window also ends the loop, since StaticProc then clears hwnd_.
  while (!modalDone_ && hwnd_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      quit = got == 0;
      break;
    }
    if (PreTranslate(message)) continue;
    if (!IsDialogMessageW(hwnd_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Enable the owner before the dialog goes, so that the owner gets the activation back.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
  // This loop has consumed WM_QUIT; posting it again with its exit code lets the outer loop end
  // too.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return modalResult_;
}

void WindowBase::EndModal(int result) {
  modalResult_ = result;
  modalDone_ = true;
  // GetMessageW may be blocking; the empty message wakes it so that the loop sees modalDone_.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
}

}  // namespace glimm
