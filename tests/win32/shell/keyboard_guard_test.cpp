// The keyboard guard on its own thread: keys typed into the system reach the guarded window by
// message while the window's thread does not pump, the key-up of a key the guard never saw go
// down goes on to the rest of the system, a stall of the hook's thread sets the hook anew, and
// the guard's end unhooks and ends its thread. Keys are typed with SendInput; a second low-level
// hook, set before the guard's and so called after it, sees what the guard passes on and keeps
// it from every window.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <future>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "shell/keyboard_guard_win32.h"

namespace glimm {
namespace {

struct GuardedKey {
  UINT key;
  LPARAM flags;
};
std::vector<GuardedKey> guardedKeys;

LRESULT CALLBACK RecordGuardedKeys(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kGuardedKeyMessage) {
    guardedKeys.push_back({static_cast<UINT>(wp), lp});
    return 0;
  }
  return DefWindowProcW(window, msg, wp, lp);
}

// The key seen by the hook set before the guard's: what the guard passed on.
struct PassedKey {
  UINT key;
  bool down;
  bool operator==(const PassedKey& o) const { return key == o.key && down == o.down; }
};

std::mutex passedLock;
std::vector<PassedKey> passedKeys;

LRESULT CALLBACK RecordPassedKeys(int code, WPARAM message, LPARAM data) {
  if (code != HC_ACTION) return CallNextHookEx(nullptr, code, message, data);
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
  std::lock_guard<std::mutex> lock(passedLock);
  passedKeys.push_back({key->vkCode, message == WM_KEYDOWN || message == WM_SYSKEYDOWN});
  return 1;  // nothing of the test's typing reaches a window
}

// That hook, on a thread of its own so that it answers while the test's thread waits.
class PassedKeysHook {
 public:
  PassedKeysHook() {
    {
      std::lock_guard<std::mutex> lock(passedLock);
      passedKeys.clear();
    }
    std::promise<DWORD> started;
    auto id = started.get_future();
    thread_ = std::thread([s = std::move(started)]() mutable {
      HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordPassedKeys, GetModuleHandleW(nullptr), 0);
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
      s.set_value(hook ? GetCurrentThreadId() : 0);
      while (hook && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      if (hook) UnhookWindowsHookEx(hook);
    });
    threadId_ = id.get();
  }
  ~PassedKeysHook() {
    if (threadId_) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  bool Set() const { return threadId_ != 0; }
  std::vector<PassedKey> Keys() const {
    std::lock_guard<std::mutex> lock(passedLock);
    return passedKeys;
  }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
};

void Type(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> inputs;
  for (const auto& [key, down] : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// Pumps the test thread's messages until `count` guarded keys have come or two seconds passed.
void WaitForGuardedKeys(size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (guardedKeys.size() < count && std::chrono::steady_clock::now() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

// Waits without pumping the test thread's messages, then lets the passed keys settle.
void SettleWithoutPumping() { Sleep(300); }

class KeyboardGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guardedKeys.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordGuardedKeys;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GlimmGuardTestWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"guarded", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }

  HWND window_ = nullptr;
};

TEST_F(KeyboardGuardTest, KeysReachTheWindowByMessageFromTheHooksOwnThread) {
  KeyboardGuard guard(window_);
  ASSERT_TRUE(guard.Active());
  EXPECT_NE(guard.HookThreadId(), GetCurrentThreadId());
  // The window's thread neither pumps nor answers anything: the keys are posted all the same.
  Type({{'Q', true}, {'Q', true}, {'Q', false}, {VK_RIGHT, true}, {VK_RIGHT, false}});
  bool posted = false;
  for (int i = 0; i < 200 && !posted; ++i, Sleep(10))
    posted = HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE;
  EXPECT_TRUE(posted) << "nothing was posted while the window's thread did not pump";
  WaitForGuardedKeys(3);
  ASSERT_EQ(guardedKeys.size(), 3u);
  EXPECT_EQ(guardedKeys[0].key, UINT{'Q'});
  EXPECT_EQ(guardedKeys[0].flags, kGuardedKeyCharacter);
  EXPECT_EQ(guardedKeys[1].flags, kGuardedKeyCharacter | kGuardedKeyRepeat);
  EXPECT_EQ(guardedKeys[2].key, UINT{VK_RIGHT});
  EXPECT_EQ(guardedKeys[2].flags, 0);
}

TEST_F(KeyboardGuardTest, TheLayoutDecidesWithTheModifiersTheGuardKeptWhichKeysTypeACharacter) {
  KeyboardGuard guard(window_);
  ASSERT_TRUE(guard.Active());
  // The guard keeps Shift and Ctrl from the system, whose key state never sees them go down:
  // Ctrl with a digit types nothing only when the guard's own record of them counts. (The number
  // pad is left to the portable tests: Wine translates it by the X server's NumLock.)
  Type({{VK_LCONTROL, true},
        {'1', true},
        {'1', false},
        {VK_LCONTROL, false},
        {VK_LSHIFT, true},
        {'A', true},
        {'A', false},
        {VK_LSHIFT, false},
        {VK_ESCAPE, true},
        {VK_ESCAPE, false},
        {VK_F1, true},
        {VK_F1, false}});
  WaitForGuardedKeys(6);
  const std::vector<std::pair<UINT, bool>> expected = {
      {VK_LCONTROL, false}, {'1', false}, {VK_LSHIFT, false}, {'A', true}, {VK_ESCAPE, true}, {VK_F1, false}};
  ASSERT_EQ(guardedKeys.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(guardedKeys[i].key, expected[i].first);
    EXPECT_EQ((guardedKeys[i].flags & kGuardedKeyCharacter) != 0, expected[i].second);
  }
}

TEST_F(KeyboardGuardTest, TheKeyUpOfAKeyNeverSeenGoingDownGoesOn) {
  PassedKeysHook passed;
  ASSERT_TRUE(passed.Set());
  KeyboardGuard guard(window_);
  ASSERT_TRUE(guard.Active());
  // Shift held since before the show (such as part of the hotkey that started it) comes up; C
  // goes down and up during the show.
  Type({{VK_LSHIFT, false}, {'C', true}, {'C', false}});
  WaitForGuardedKeys(1);
  SettleWithoutPumping();
  EXPECT_EQ(passed.Keys(), (std::vector<PassedKey>{{VK_LSHIFT, false}}));
  ASSERT_EQ(guardedKeys.size(), 1u);
  EXPECT_EQ(guardedKeys[0].key, UINT{'C'});
}

TEST_F(KeyboardGuardTest, AfterItsThreadStoodStillTheHookIsSetAnewAndStillHoldsTheKeys) {
  PassedKeysHook passed;
  ASSERT_TRUE(passed.Set());
  KeyboardGuard guard(window_);
  ASSERT_TRUE(guard.Active());
  HANDLE hookThread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, guard.HookThreadId());
  ASSERT_NE(hookThread, nullptr);
  const int before = guard.HookRenewals();
  ASSERT_NE(SuspendThread(hookThread), static_cast<DWORD>(-1));
  Sleep(500);  // longer than the watch takes for a stall
  ResumeThread(hookThread);
  CloseHandle(hookThread);
  for (int i = 0; i < 100 && guard.HookRenewals() == before; ++i) Sleep(10);
  EXPECT_GT(guard.HookRenewals(), before);
  Type({{'E', true}, {'E', false}});
  WaitForGuardedKeys(1);
  SettleWithoutPumping();
  ASSERT_EQ(guardedKeys.size(), 1u) << "the renewed hook did not hand the key to the window";
  EXPECT_EQ(guardedKeys[0].key, UINT{'E'});
  EXPECT_TRUE(passed.Keys().empty()) << "a key went past the renewed hook";
}

TEST_F(KeyboardGuardTest, TheEndUnhooksAndEndsTheHooksThread) {
  PassedKeysHook passed;
  ASSERT_TRUE(passed.Set());
  HANDLE hookThread = nullptr;
  {
    KeyboardGuard guard(window_);
    ASSERT_TRUE(guard.Active());
    hookThread = OpenThread(SYNCHRONIZE, FALSE, guard.HookThreadId());
    ASSERT_NE(hookThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(hookThread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  }
  EXPECT_EQ(WaitForSingleObject(hookThread, 0), WAIT_OBJECT_0) << "the hook's thread outlived the guard";
  CloseHandle(hookThread);
  Type({{'D', true}, {'D', false}});
  SettleWithoutPumping();
  WaitForGuardedKeys(1);
  EXPECT_TRUE(guardedKeys.empty());
  EXPECT_EQ(passed.Keys(), (std::vector<PassedKey>{{'D', true}, {'D', false}}));
  // A second guard may start after the first has ended.
  KeyboardGuard again(window_);
  EXPECT_TRUE(again.Active());
}

}  // namespace
}  // namespace glimm
