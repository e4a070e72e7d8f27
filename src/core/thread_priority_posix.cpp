#include "core/thread_priority.h"

namespace glimm {

// The portable build serves tools and tests, which need no priorities.
void SetThisThreadRole(ThreadRole) {}

}  // namespace glimm
