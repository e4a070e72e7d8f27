#include "core/thread_priority.h"

#include <thread>

namespace glimm {

// The portable build serves tools and tests, which need no priorities.
void SetThisThreadPriority(ThreadRole) {}

void GiveWayAfterWake() { std::this_thread::yield(); }

}  // namespace glimm
