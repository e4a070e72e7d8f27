/*
 * Shows a modal message box owned by the calling thread's focus window, if any.
 */
#include <windows.h>

#include "core/wide_win32.h"
#include "imgcont/picture_decoder.h"

namespace glimm {

void ShowPlatformError(const String& text, const String& caption) {
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK);
}

}  // namespace glimm
