#pragma once

// Which of the show's threads a thread is, and the check that a function runs on the thread it
// belongs to. Each threading type says at its top which thread calls what; its public entry points
// check it with ExpectThread, so a call from the wrong thread stops the program at once, naming
// the function and both threads, instead of racing quietly. The checks run in debug builds and in
// the builds the tests run (GLIMM_THREAD_CHECKS); in a release build ExpectThread is nothing.
//
// A thread that never said which it is counts as a window's thread: the program's main thread,
// a tool's or a test's. The worker and the effects' helper say so as they start
// (SetThisThreadRole, thread_priority.h).

#include <source_location>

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

// Whether ExpectThread checks anything in this build.
#ifdef GLIMM_THREAD_CHECKS
inline constexpr bool kThreadChecks = true;
#else
inline constexpr bool kThreadChecks = false;
#endif

// The role the calling thread said it has (Window when it said none).
ThreadRole ThisThreadRole();
// Records the calling thread's role (SetThisThreadRole does, with the thread's priority).
void NoteThisThreadRole(ThreadRole role);
const char* RoleName(ThreadRole role);

// Stops the program with a message naming `where` and both threads.
[[noreturn]] void WrongThread(ThreadRole expected, const std::source_location& where);

// At a public entry point: the calling thread must be the one of `role`.
inline void ExpectThread(ThreadRole role,
                         const std::source_location& where = std::source_location::current()) {
  if constexpr (kThreadChecks) {
    if (ThisThreadRole() != role) WrongThread(role, where);
  }
}

}  // namespace glimm
