#include <windows.h>

#include "core/wait_lock.h"

namespace glimm {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the lock and the condition are held as one pointer each");

namespace {

SRWLOCK* Srw(void*& p) { return reinterpret_cast<SRWLOCK*>(&p); }
CONDITION_VARIABLE* Cv(void*& p) { return reinterpret_cast<CONDITION_VARIABLE*>(&p); }

}  // namespace

void WaitLock::lock() { AcquireSRWLockExclusive(Srw(srw_)); }

void WaitLock::unlock() { ReleaseSRWLockExclusive(Srw(srw_)); }

void WaitCondition::WakeOne() { WakeConditionVariable(Cv(cv_)); }

void WaitCondition::WakeAll() { WakeAllConditionVariable(Cv(cv_)); }

void WaitCondition::Sleep(std::unique_lock<WaitLock>& lock) {
  // The lock is released while asleep and held again on return, as the unique_lock believes.
  SleepConditionVariableSRW(Cv(cv_), Srw(lock.mutex()->srw_), INFINITE, 0);
}

}  // namespace glimm
