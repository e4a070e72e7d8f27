#pragma once

// The show's own threads run below the window's thread, so that the work they are handed never
// takes the processor from the ticks and the input: on a machine with few cores a woken worker
// would otherwise preempt the thread that woke it, in the middle of a tick.

namespace glimm {

enum class ThreadRole {
  Helper,  // work of the next tick (the effects' next step): below the window's thread
  Worker,  // work of a later picture (decoding): lower still
};

// Sets the calling thread's priority for its role; does nothing where the platform has none.
void SetThisThreadRole(ThreadRole role);

}  // namespace glimm
