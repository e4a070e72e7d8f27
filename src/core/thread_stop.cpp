#include "core/thread_stop.h"

namespace glimm {

namespace {

thread_local const std::atomic<bool>* currentFlag = nullptr;

}  // namespace

ThreadStopScope::ThreadStopScope(const std::atomic<bool>& flag) : previous_(currentFlag) {
  currentFlag = &flag;
}

ThreadStopScope::~ThreadStopScope() { currentFlag = previous_; }

bool ThreadStopRequested() { return currentFlag && currentFlag->load(std::memory_order_relaxed); }

}  // namespace glimm
