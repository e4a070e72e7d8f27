#pragma once

// The priorities of the show's threads. Windows runs a thread of a lower priority only while no
// thread of a higher one is ready to run (apart from a short boost, about every four seconds, for
// a thread starved that long). A screensaver runs for hours beside backups, indexers and renders
// left running overnight at normal priority: a worker below normal would then get almost no time,
// a decode of a third of a second would take a minute, and the show would stand still. So no
// thread of the show runs below normal priority. Where the ticks must come before the work handed
// to the other threads, the window's thread is raised instead: it runs a few milliseconds every
// tick, so raising it takes nothing from other programs. That the worker starts nothing during a
// tick and pauses its decode while a step draws the whole picture is the tick gate's
// (tick_gate.h), which does not depend on priorities. (Wine on Linux runs every thread alike
// whatever its priority, so none of this shows there.)

#include "core/thread_role.h"

namespace glimm {

// Records the calling thread's role (thread_role.h) and sets its priority for it: the window's
// thread above normal, the keyboard guard's hook time-critical, the others normal (nothing where
// the platform has no priorities).
void SetThisThreadRole(ThreadRole role);
// The priority alone; SetThisThreadRole calls it.
void SetThisThreadPriority(ThreadRole role);

// Called by a worker or helper just woken, outside its lock: gives the processor back to the
// thread that woke it. Where priorities are not kept (Wine on Linux runs every thread alike), the
// system may run the woken thread at once on the waker's processor, holding the waker up for a
// whole time slice in the middle of its tick; yielding once hands the rest of the tick back.
void GiveWayAfterWake();

}  // namespace glimm
