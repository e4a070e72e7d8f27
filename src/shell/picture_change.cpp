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
    // A walk back waits for its picture, which a changed screen asks for again.
    if (std::holds_alternative<WalkingBack>(phase_))
      ImpossibleChange("the picture on the screen is laid out anew while the user walks back", where);
  }
  phase_ = LaidOutAnew{reachedTick};
}

void PictureChange::DropLayOut() {
  if (LaidOut()) phase_ = Settled{};
}

void PictureChange::WalkBack(size_t shownIndex, int32_t tick, const std::source_location& where) {
  if (std::holds_alternative<WalkingBack>(phase_)) return;
  if constexpr (kChangeChecks) {
    // The picture laid out anew is drawn on the step that takes it, before any key moves.
    if (LaidOut()) ImpossibleChange("the user walks back before the picture laid out anew was drawn", where);
  }
  phase_ = WalkingBack{shownIndex, tick};
}

void PictureChange::EndWalkBack() {
  if (std::holds_alternative<WalkingBack>(phase_)) phase_ = Settled{};
}

std::optional<PictureChange::WalkingBack> PictureChange::GiveUpWalkBack() {
  const WalkingBack* walk = std::get_if<WalkingBack>(&phase_);
  if (!walk) return std::nullopt;
  const WalkingBack start = *walk;
  phase_ = Settled{};
  return start;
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
