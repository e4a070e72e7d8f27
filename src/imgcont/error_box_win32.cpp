#include <windows.h>

#include "imgcont/picture_decoder.h"

namespace glimm {

void ShowPlatformError(const String& text, const String& caption) {
  MessageBoxW(GetFocus(), reinterpret_cast<LPCWSTR>(text.c_str()), reinterpret_cast<LPCWSTR>(caption.c_str()),
              MB_OK);
}

}  // namespace glimm
