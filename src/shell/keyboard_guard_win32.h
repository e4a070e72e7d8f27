#pragma once

// Holds the keyboard for the show. A key pressed while the screensaver covers the screen must
// reach the show and never another program: a keystroke meant to wake the PC must not type into
// the user's document. The show asks for the foreground, but the system may refuse it (a process
// started by one that did not have the foreground), and under Wine without a window manager the
// X server's focus stays with the window that had it. So while the show runs, a low-level
// keyboard hook sees every key first, keeps it from whichever window would receive it, and posts
// it to the show's window as kGuardedKeyMessage; the window answers it as it answers its own keys.
//
// Threads: made, used and destroyed on the window's thread, whose message loop runs the hook.

#include <windows.h>

namespace glimm {

// wParam: the virtual key; lParam: kGuardedKeyRepeat and kGuardedKeyCharacter bits.
inline constexpr UINT kGuardedKeyMessage = WM_APP + 0x47;
inline constexpr LPARAM kGuardedKeyRepeat = 1;     // the key was already down
inline constexpr LPARAM kGuardedKeyCharacter = 2;  // the key types a character (WM_CHAR would come)

class KeyboardGuard {
 public:
  // Starts guarding the keyboard for `window` (one guard per process).
  explicit KeyboardGuard(HWND window);
  ~KeyboardGuard();
  KeyboardGuard(const KeyboardGuard&) = delete;
  KeyboardGuard& operator=(const KeyboardGuard&) = delete;

  bool Active() const { return hook_ != nullptr; }

 private:
  HHOOK hook_ = nullptr;
};

}  // namespace glimm
