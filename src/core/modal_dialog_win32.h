#pragma once

// What every modal dialog of the program answers the same way: Enter presses OK (DM_GETDEFID),
// the close box cancels, and a move to a monitor of another DPI lays the dialog out anew and
// takes the rectangle the system suggests for it.

#include "core/window_base_win32.h"

namespace glimm {

class ModalDialogBase : public WindowBase {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Lays the dialog out for `dpi`; the window is moved to the suggested rectangle afterwards.
  virtual void OnDpiChanged(int dpi) = 0;
};

}  // namespace glimm
