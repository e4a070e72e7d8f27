#include "shell/keyboard_guard_win32.h"

#include <bitset>

namespace glimm {

namespace {

HWND guarded = nullptr;
std::bitset<256> keysDown;

// A window of this process other than the show's (a message box of ours) takes its keys itself.
bool AnotherWindowOfOursHasTheForeground() {
  HWND foreground = GetForegroundWindow();
  if (!foreground || foreground == guarded) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

// Whether the key, pressed alone, types a character: what TranslateMessage would turn into
// WM_CHAR (letters, digits, punctuation, space, Esc, Enter, Backspace, Tab, the number pad).
bool TypesCharacter(DWORD key, DWORD flags) {
  if (flags & LLKHF_ALTDOWN) return false;  // WM_SYSCHAR, not WM_CHAR
  if (key >= VK_NUMPAD0 && key <= VK_DIVIDE && key != VK_SEPARATOR) return true;
  return MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) != 0;
}

LRESULT CALLBACK GuardKeyboard(int code, WPARAM message, LPARAM data) {
  if (code != HC_ACTION || !guarded || AnotherWindowOfOursHasTheForeground())
    return CallNextHookEx(nullptr, code, message, data);
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
  const DWORD vk = key->vkCode & 0xFF;
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (down) {
    LPARAM flags = 0;
    if (keysDown.test(vk)) flags |= kGuardedKeyRepeat;
    if (TypesCharacter(vk, key->flags)) flags |= kGuardedKeyCharacter;
    keysDown.set(vk);
    PostMessageW(guarded, kGuardedKeyMessage, vk, flags);
    // Ask for the foreground again, so that the system's own input follows.
    if (GetForegroundWindow() != guarded) SetForegroundWindow(guarded);
  } else {
    keysDown.reset(vk);
  }
  return 1;  // kept from every other window
}

}  // namespace

KeyboardGuard::KeyboardGuard(HWND window) {
  if (guarded) return;
  guarded = window;
  keysDown.reset();
  hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, GuardKeyboard, GetModuleHandleW(nullptr), 0);
  if (!hook_) guarded = nullptr;
}

KeyboardGuard::~KeyboardGuard() {
  if (!hook_) return;
  UnhookWindowsHookEx(hook_);
  guarded = nullptr;
}

}  // namespace glimm
