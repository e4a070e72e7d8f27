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

namespace glimm {

enum class ThreadRole {
  Window,  // the show's window: ticks, input and drawing; above normal
  Helper,  // work of the next tick (the effects' next step): normal
  Worker,  // work of a later picture (decoding, freeing): normal
  // The keyboard guard's hook (shell/keyboard_guard_win32.h): time-critical. The system waits for
  // it on every key and drops it when it does not answer in time; it runs some microseconds a
  // key, so nothing else has to wait for it.
  KeyboardHook,
};

// Sets the calling thread's priority for its role; does nothing where the platform has none.
void SetThisThreadRole(ThreadRole role);

// Called by a worker or helper just woken, outside its lock: gives the processor back to the
// thread that woke it. Where priorities are not kept (Wine on Linux runs every thread alike), the
// system may run the woken thread at once on the waker's processor, holding the waker up for a
// whole time slice in the middle of its tick; yielding once hands the rest of the tick back.
void GiveWayAfterWake();

}  // namespace glimm
