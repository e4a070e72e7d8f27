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

// Called by a worker or helper just woken, outside its lock: gives the processor back to the
// thread that woke it. Where priorities are not kept (Wine on Linux runs every thread alike), the
// system may run the woken thread at once on the waker's processor, holding the waker up for a
// whole time slice in the middle of its tick; yielding once hands the rest of the tick back.
void GiveWayAfterWake();

}  // namespace glimm
