#include "shell/keyboard_guard_win32.h"

#include <future>

#include "core/thread_priority.h"
#include "shell/character_keys.h"

namespace glimm {

namespace {

// The hook's thread wakes at least this often, and takes it for a stall when it finds it has not
// run for kStallMs. The system drops a hook that does not answer within LowLevelHooksTimeout (300
// ms where the value is not set, at most 1000 ms since Windows 10 1709) and tells nobody: there is
// no way to ask whether a hook is still set. A thread that only waits for keys cannot be late
// except when it was not run at all (a loaded or paging system, a suspended process, a sleep),
// and that is what the watch measures. After such a stall the hook is set anew at once, new
// before old, so that no key slips between the two; a stall shorter than kStallMs cannot have
// cost the hook, and setting it anew after one that cost nothing does no harm. This is the one
// thread of the program that wakes on a clock rather than for work: what it watches for is the
// absence of its own wake-ups, which nothing else can report. A wake-up costs some microseconds.
constexpr DWORD kWatchPeriodMs = 50;
constexpr ULONGLONG kStallMs = 150;

// ToUnicodeEx's flag that leaves the system's keyboard state alone (Windows 10 1607 and later).
constexpr UINT kKeepKeyboardState = 1u << 2;

// What the hook works with. Set before the hook's thread starts and cleared after it has ended;
// in between only that thread touches it.
struct HookState {
  HWND window = nullptr;
  HeldKeys keysDown;  // the keys whose going down was kept from other windows, not yet up
  CharacterKeys characters;
};
HookState* hookState = nullptr;

// A window of this process other than the show's (a message box of ours) takes its keys itself.
bool AnotherWindowOfOursHasTheForeground(HWND guarded) {
  HWND foreground = GetForegroundWindow();
  if (!foreground || foreground == guarded) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

// The keyboard layout in use: that of the window in the foreground, else the show's.
HKL CurrentLayout(HWND guarded) {
  HWND foreground = GetForegroundWindow();
  return GetKeyboardLayout(GetWindowThreadProcessId(foreground ? foreground : guarded, nullptr));
}

// The keys held down now. The keys kept from other windows never reach the system's key state,
// so those come from the guard's own record; Shift, Ctrl and Alt held since before the show
// (or pressed while a window of ours took its keys) are in the system's state.
HeldKeys HeldNow(const HookState& state) {
  HeldKeys held = state.keysDown;
  for (int key = VK_LSHIFT; key <= VK_RMENU; ++key)
    if (GetAsyncKeyState(key) & 0x8000) held.set(key);
  return held;
}

// What the layout makes of the key with that state, without changing the system's keyboard
// state: with kKeepKeyboardState a dead key is not kept for the next key, in any window. A system
// before Windows 10 1607 ignores the flag and keeps the dead key; translating the same dead key
// once more makes its character and so empties that store again (and on later systems changes
// nothing). Either way the dead key stays out of the system's state, and the guard keeps its own
// account of a waiting accent (CharacterKeys). What the older systems still lose is an accent
// typed into another program just before the show began: the first key of the show takes it.
int Translate(const KBDLLHOOKSTRUCT& key, HKL layout, uint32_t vk, const KeyboardState& state) {
  wchar_t made[8];
  const int count = ToUnicodeEx(vk, key.scanCode, state.data(), made, 8, kKeepKeyboardState, layout);
  if (count < 0) ToUnicodeEx(vk, key.scanCode, state.data(), made, 8, kKeepKeyboardState, layout);
  return count;
}

LRESULT CALLBACK GuardKeyboard(int code, WPARAM message, LPARAM data) {
  HookState* state = hookState;
  if (code != HC_ACTION || !state) return CallNextHookEx(nullptr, code, message, data);
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
  const uint32_t vk = key->vkCode & 0xFF;
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down) {
    // A key-up is kept exactly when its key-down was. One whose going down the guard never saw
    // (held when the show started, such as the hotkey that started it) goes on, or the system
    // would keep the key down after the show.
    if (!state->keysDown.test(vk)) return CallNextHookEx(nullptr, code, message, data);
    state->keysDown.reset(vk);
    return 1;
  }
  if (AnotherWindowOfOursHasTheForeground(state->window)) return CallNextHookEx(nullptr, code, message, data);
  LPARAM flags = 0;
  if (state->keysDown.test(vk)) flags |= kGuardedKeyRepeat;
  HeldKeys held = HeldNow(*state);
  held.reset(vk);
  const HKL layout = CurrentLayout(state->window);
  if (state->characters.TypesCharacter(
          vk, held, [&](uint32_t v, const KeyboardState& s) { return Translate(*key, layout, v, s); }))
    flags |= kGuardedKeyCharacter;
  state->keysDown.set(vk);
  PostMessageW(state->window, kGuardedKeyMessage, vk, flags);
  return 1;  // kept from every other window
}

HHOOK SetHook() { return SetWindowsHookExW(WH_KEYBOARD_LL, GuardKeyboard, GetModuleHandleW(nullptr), 0); }

}  // namespace

KeyboardGuard::KeyboardGuard(HWND window) {
  if (hookState) return;
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!stop_) return;
  hookState = new HookState{window, {}, {}};
  std::promise<bool> set;
  std::future<bool> answer = set.get_future();
  thread_ = std::thread([this, set = std::move(set)]() mutable {
    hookThreadId_ = GetCurrentThreadId();
    SetThisThreadRole(ThreadRole::KeyboardHook);
    HHOOK hook = SetHook();
    set.set_value(hook != nullptr);
    if (hook) {
      Serve(hook);
      UnhookWindowsHookEx(hook);
    }
  });
  active_ = answer.get();
}

KeyboardGuard::~KeyboardGuard() {
  if (!thread_.joinable()) return;
  SetEvent(stop_);
  thread_.join();
  CloseHandle(stop_);
  delete hookState;
  hookState = nullptr;
}

// The hook's message loop: the system calls the hook inside it (through a message sent to this
// thread). Returns when the guard stops.
void KeyboardGuard::Serve(HHOOK& hook) {
  ULONGLONG last = GetTickCount64();
  for (;;) {
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &stop_, kWatchPeriodMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const ULONGLONG now = GetTickCount64();
    if (now - last >= kStallMs) {
      if (HHOOK renewed = SetHook()) {
        UnhookWindowsHookEx(hook);  // fails, harmlessly, when the system has removed it
        hook = renewed;
        renewals_.fetch_add(1);
      }
    }
    last = now;
  }
}

}  // namespace glimm
