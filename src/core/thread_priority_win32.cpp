#include <windows.h>

#include "core/thread_priority.h"

namespace glimm {

void SetThisThreadRole(ThreadRole role) {
  // The worker runs in the processor's idle time: woken, it never preempts the thread that woke it.
  SetThreadPriority(GetCurrentThread(),
                    role == ThreadRole::Worker ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_LOWEST);
}

void GiveWayAfterWake() { SwitchToThread(); }

}  // namespace glimm
