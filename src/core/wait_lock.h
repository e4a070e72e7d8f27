#pragma once

// A lock and a condition for handing work between threads: the thread with nothing to do sleeps
// until another one changes what it waits for and wakes it. On Windows they are the system's own
// slim reader/writer lock and condition variable, which sleep and wake in user space on a
// contended address; the C++ runtime's condition variable of the MinGW builds goes through the
// thread library's semaphores instead, which under Wine are calls into the system's server and
// cost the waking thread milliseconds. Elsewhere they are the standard library's.
//
// WaitLock meets BasicLockable, so std::lock_guard and std::unique_lock take it.

#include <mutex>

#ifndef _WIN32
#include <condition_variable>
#endif

namespace glimm {

class WaitLock {
 public:
  WaitLock() = default;
  WaitLock(const WaitLock&) = delete;
  WaitLock& operator=(const WaitLock&) = delete;

  void lock();
  void unlock();

 private:
  friend class WaitCondition;
#ifdef _WIN32
  void* srw_ = nullptr;  // an SRWLOCK, which is one pointer, zero when unlocked
#else
  std::mutex mutex_;
#endif
};

class WaitCondition {
 public:
  WaitCondition() = default;
  WaitCondition(const WaitCondition&) = delete;
  WaitCondition& operator=(const WaitCondition&) = delete;

  // Sleeps until ready() holds; `lock` is held when it is called and when this returns. Returns
  // how often it woke from a sleep.
  template <class Ready>
  int Wait(std::unique_lock<WaitLock>& lock, Ready ready) {
    int wakeUps = 0;
    for (; !ready(); ++wakeUps) Sleep(lock);
    return wakeUps;
  }
  // After changing, under the lock, what a sleeper waits for.
  void WakeOne();
  void WakeAll();

 private:
  void Sleep(std::unique_lock<WaitLock>& lock);
#ifdef _WIN32
  void* cv_ = nullptr;  // a CONDITION_VARIABLE, which is one pointer, zero when new
#else
  std::condition_variable cv_;
#endif
};

}  // namespace glimm
