#include <windows.h>

#include "core/thread_priority.h"

namespace glimm {

void SetThisThreadRole(ThreadRole role) {
  SetThreadPriority(GetCurrentThread(),
                    role == ThreadRole::Worker ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace glimm
