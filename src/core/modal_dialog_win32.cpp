/*
 * Answers the three messages below for a modal dialog and leaves the others to
 * WindowBase::HandleMessage.
 */
#include "core/modal_dialog_win32.h"

namespace glimm {

LRESULT ModalDialogBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DPICHANGED: {
      // The dialog is laid out for the new DPI before the window takes its new rectangle.
      OnDpiChanged(HIWORD(wParam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      EndModal(IDCANCEL);
      return 0;
  }
  return WindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace glimm
