#pragma once

// Holds the keyboard for the show. A key pressed while the screensaver covers the screen must
// reach the show and never another program: a keystroke meant to wake the PC must not type into
// the user's document. The show asks for the foreground, but the system may refuse it (a process
// started by one that did not have the foreground), and under Wine without a window manager the
// X server's focus stays with the window that had it. So while the show runs, a low-level
// keyboard hook sees every key first, keeps it from whichever window would receive it, and posts
// it to the show's window as kGuardedKeyMessage; the window answers it as it answers its own keys
// and asks for the foreground again.
//
// Threads: the hook is served by a thread of the guard's own that does nothing else. The system
// calls a low-level hook on the thread that set it and waits for its answer; when the answer
// takes longer than LowLevelHooksTimeout (at most a second) it passes the key on and, since
// Windows 7, removes the hook without a word. The window's thread starts further monitors' shows,
// reads folders and opens music and may well be busy that long; the hook's thread only waits for
// the next key. It is made, started and stopped (joined) on the window's thread, with the show.

#include <windows.h>

#include <atomic>
#include <thread>

namespace glimm {

// wParam: the virtual key; lParam: kGuardedKeyRepeat and kGuardedKeyCharacter bits.
inline constexpr UINT kGuardedKeyMessage = WM_APP + 0x47;
inline constexpr LPARAM kGuardedKeyRepeat = 1;     // the key was already down
inline constexpr LPARAM kGuardedKeyCharacter = 2;  // the key types a character (shell/character_keys.h)

class KeyboardGuard {
 public:
  // Starts guarding the keyboard for `window` (one guard per process): returns once the hook's
  // thread has set the hook, or failed to.
  explicit KeyboardGuard(HWND window);
  // Stops the hook's thread, which takes the hook away, and waits for it to end.
  ~KeyboardGuard();
  KeyboardGuard(const KeyboardGuard&) = delete;
  KeyboardGuard& operator=(const KeyboardGuard&) = delete;

  bool Active() const { return active_; }

  // The hook's thread, and how often it set the hook anew after it had stood still (tests).
  DWORD HookThreadId() const { return hookThreadId_; }
  int HookRenewals() const { return renewals_.load(); }

 private:
  void Serve(HHOOK& hook);

  HANDLE stop_ = nullptr;  // an event: set when the guard ends
  bool active_ = false;
  DWORD hookThreadId_ = 0;
  std::atomic<int> renewals_{0};
  std::thread thread_;
};

}  // namespace glimm
