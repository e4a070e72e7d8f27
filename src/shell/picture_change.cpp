#include "shell/picture_change.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace glimm {

void PictureChange::Wait(const std::source_location& where) {
  if constexpr (kChangeChecks) {
    if (waited_) ImpossibleChange("a step waits a second time", where);
  }
  waited_ = true;
}

void PictureChange::LayOutAnew(int32_t reachedTick, const std::source_location& where) {
  if constexpr (kChangeChecks) {
    if (LaidOut())
      ImpossibleChange("the picture laid out anew is laid out anew again before it was drawn", where);
  }
  phase_ = LaidOutAnew{reachedTick};
}

std::optional<int32_t> PictureChange::GoOn() {
  const LaidOutAnew* laidOut = std::get_if<LaidOutAnew>(&phase_);
  if (!laidOut) return std::nullopt;
  const int32_t tick = laidOut->reachedTick;
  phase_ = Settled{};
  return tick;
}

void ImpossibleChange(const char* move, const std::source_location& where) {
  std::fprintf(stderr, "impossible picture change: %s (%s, %s:%u)\n", move, where.function_name(),
               where.file_name(), static_cast<unsigned>(where.line()));
  std::fflush(stderr);
  std::abort();
}

}  // namespace glimm
