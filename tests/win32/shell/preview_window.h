#pragma once

// What the tests of the little preview share: a window of this process standing in for the
// settings' monitor picture, and a message pump that waits for the preview to end the loop.

#include <windows.h>

namespace glimm::test {

inline HWND MakeWindow(int width, int height) {
  return CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Pumps the thread's messages until WM_QUIT or `ms` pass; true when WM_QUIT came.
inline bool QuitWithin(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return true;
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return false;
}

}  // namespace glimm::test
