#include <windows.h>

#include "core/thread_priority.h"

namespace glimm {

namespace {

int PriorityOf(ThreadRole role) {
  switch (role) {
    case ThreadRole::Window:
      return THREAD_PRIORITY_ABOVE_NORMAL;
    case ThreadRole::KeyboardHook:
      return THREAD_PRIORITY_TIME_CRITICAL;
    default:
      return THREAD_PRIORITY_NORMAL;
  }
}

}  // namespace

void SetThisThreadPriority(ThreadRole role) { SetThreadPriority(GetCurrentThread(), PriorityOf(role)); }

void GiveWayAfterWake() { SwitchToThread(); }

}  // namespace glimm
