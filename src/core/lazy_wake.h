#pragma once

// Waking a sleeping thread is a system call that can take milliseconds on some systems (1-4 ms
// under Wine), too long for the window's thread in the middle of a tick. A LazyWake waiter
// therefore looks for its condition every few milliseconds for a while after it last found it,
// and only then sleeps on a condition variable; the other side pays for a wake-up only then.
// Both sides hold the same mutex around their calls.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace glimm {

// A short sleep that costs no more than the platform's plainest sleep.
void PauseBriefly();

class LazyWake {
 public:
  // How long a waiter keeps looking after its last wait ended: longer than the gap between two
  // pictures' reveals at the default timing.
  static constexpr std::chrono::seconds kLookFor{4};

  // Returns, with `lock` held again, once pred() holds.
  template <class Pred>
  void Wait(std::unique_lock<std::mutex>& lock, Pred pred) {
    const auto until = std::chrono::steady_clock::now() + kLookFor;
    while (!pred()) {
      if (std::chrono::steady_clock::now() < until) {
        lock.unlock();
        PauseBriefly();
        lock.lock();
        continue;
      }
      sleeping_ = true;
      cv_.wait(lock, pred);
      sleeping_ = false;
    }
  }

  // After changing what the waiter's condition reads: wakes it if it sleeps.
  void Notify() {
    if (sleeping_) cv_.notify_one();
  }

 private:
  std::condition_variable cv_;
  bool sleeping_ = false;
};

}  // namespace glimm
