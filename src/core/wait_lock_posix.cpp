#include "core/wait_lock.h"

namespace glimm {

void WaitLock::lock() { mutex_.lock(); }

void WaitLock::unlock() { mutex_.unlock(); }

void WaitCondition::WakeOne() { cv_.notify_one(); }

void WaitCondition::WakeAll() { cv_.notify_all(); }

void WaitCondition::Sleep(std::unique_lock<WaitLock>& lock) {
  // The standard condition variable takes only std::mutex: borrow the one inside the lock.
  std::unique_lock<std::mutex> inner(lock.mutex()->mutex_, std::adopt_lock);
  cv_.wait(inner);
  inner.release();
}

}  // namespace glimm
