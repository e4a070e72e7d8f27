#include <windows.h>

#include "core/thread_priority.h"

namespace glimm {

void SetThisThreadPriority(ThreadRole role) {
  SetThreadPriority(GetCurrentThread(),
                    role == ThreadRole::Window ? THREAD_PRIORITY_ABOVE_NORMAL : THREAD_PRIORITY_NORMAL);
}

void GiveWayAfterWake() { SwitchToThread(); }

}  // namespace glimm
