#include "core/thread_role.h"

#include "core/thread_priority.h"

#include <cstdio>
#include <cstdlib>

namespace glimm {

namespace {

thread_local ThreadRole currentRole = ThreadRole::Window;

}  // namespace

ThreadRole ThisThreadRole() { return currentRole; }

void NoteThisThreadRole(ThreadRole role) { currentRole = role; }

void SetThisThreadRole(ThreadRole role) {
  NoteThisThreadRole(role);
  SetThisThreadPriority(role);
}

const char* RoleName(ThreadRole role) {
  switch (role) {
    case ThreadRole::Window:
      return "window's";
    case ThreadRole::Helper:
      return "effects' helper";
    case ThreadRole::Worker:
      return "worker";
    case ThreadRole::KeyboardHook:
      return "keyboard hook's";
  }
  return "unknown";
}

void WrongThread(ThreadRole expected, const std::source_location& where) {
  std::fprintf(stderr, "wrong thread: %s (%s:%u) belongs to the %s thread, called on the %s thread\n",
               where.function_name(), where.file_name(), static_cast<unsigned>(where.line()),
               RoleName(expected), RoleName(ThisThreadRole()));
  std::fflush(stderr);
  std::abort();
}

}  // namespace glimm
