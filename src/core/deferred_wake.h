#pragma once

// Wake-ups a thread asks for while it handles a message, carried out once it has handled it. A
// helper woken in the middle of a tick may take the processor from the thread that woke it (on a
// machine with few cores the system often runs the woken thread at once, where it was woken); a
// helper woken when the tick is done takes only idle time.
//
// Threads: every function works on the calling thread's own list; only the window's thread (the one
// with the message loop) has one, and each function checks that (ExpectThread).

#include "core/wait_lock.h"

namespace glimm {

// Wakes `condition` (one waiter) at this thread's next WakeDeferred, or at once when the list is
// full. Asking twice for the same condition wakes it once.
void DeferWake(WaitCondition& condition);
// Takes `condition` off the list without waking it; false when it was not on it.
bool CancelDeferredWake(WaitCondition& condition);
// Carries out this thread's deferred wake-ups: the message loops call it after each message.
void WakeDeferred();

}  // namespace glimm
