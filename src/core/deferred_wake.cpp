#include "core/deferred_wake.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/thread_role.h"

namespace glimm {

namespace {

// A few conditions at most: one per helper of the thread's shows.
struct DeferredList {
  std::array<WaitCondition*, 8> conditions{};
  size_t count = 0;
};

thread_local DeferredList deferred;

}  // namespace

void DeferWake(WaitCondition& condition) {
  ExpectThread(ThreadRole::Window);
  DeferredList& list = deferred;
  auto end = list.conditions.begin() + static_cast<std::ptrdiff_t>(list.count);
  if (std::find(list.conditions.begin(), end, &condition) != end) return;
  if (list.count == list.conditions.size()) {
    condition.WakeOne();
    return;
  }
  list.conditions[list.count++] = &condition;
}

bool CancelDeferredWake(WaitCondition& condition) {
  ExpectThread(ThreadRole::Window);
  DeferredList& list = deferred;
  auto end = list.conditions.begin() + static_cast<std::ptrdiff_t>(list.count);
  auto found = std::find(list.conditions.begin(), end, &condition);
  if (found == end) return false;
  *found = list.conditions[--list.count];
  return true;
}

void WakeDeferred() {
  ExpectThread(ThreadRole::Window);
  DeferredList& list = deferred;
  // Taken off the list first: a wake-up never runs twice.
  const size_t count = list.count;
  list.count = 0;
  for (size_t i = 0; i < count; ++i) list.conditions[i]->WakeOne();
}

}  // namespace glimm
