#pragma once

// Where the show's change of picture stands, as its steps see it: whether the last step waited
// for the change on its way (the chosen picture, its start tone or the followed show's first
// picture not there yet); whether the picture on the screen comes again laid out for a changed
// screen, to go on from the tick it had reached; whether the user walks back, with the picture
// the walk started from kept for when no older one loads; whether a key moved since the last tick;
// and whether the new picture coming comes plainly. Each rule of the show moves it through one of the
// functions below; a move the phase does not allow is a fault of the program, which stops at once
// in the debug builds and the builds the tests run (GLIMM_CHANGE_CHECKS), naming the move.
//
// Threads: the window's thread only, as the show.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <utility>
#include <variant>

namespace glimm {

class PictureChange {
 public:
  // Nothing comes again: the picture on the screen is revealed, shown or held, or a new one is on
  // its way.
  struct Settled {};
  // The picture on the screen comes again laid out for a changed screen, drawn plainly at once;
  // then it goes on from `reachedTick`.
  struct LaidOutAnew {
    int32_t reachedTick = 0;
  };
  // The user walks back (Left) from the picture at `shownIndex` of the history, which had reached
  // `tick`; the walk ends when a picture of the history starts, or when none older loads.
  struct WalkingBack {
    size_t shownIndex = 0;
    int32_t tick = 0;
  };
  using Phase = std::variant<Settled, LaidOutAnew, WalkingBack>;

  const Phase& Current() const { return phase_; }

  // A step begins: it has not waited yet.
  void BeginStep() { waited_ = false; }
  // The step returns at once, waiting for the change on its way. A step waits once.
  void Wait(const std::source_location& where = std::source_location::current());
  // Whether the last step returned at once, waiting.
  bool Waited() const { return waited_; }

  // The screen changed: the picture on the screen, which had reached `reachedTick`, comes again.
  void LayOutAnew(int32_t reachedTick, const std::source_location& where = std::source_location::current());
  bool LaidOut() const { return std::holds_alternative<LaidOutAnew>(phase_); }
  // The picture laid out anew was drawn: the tick it goes on from, and the change is settled.
  std::optional<int32_t> GoOn();
  // The picture laid out anew no longer loads: it is passed over like any other.
  void DropLayOut();

  // A timer tick begins: no key moved since.
  void BeginTick() { movedSinceTick_ = false; }
  // A key's command moved to another picture (Next or Previous).
  void Moved() { movedSinceTick_ = true; }
  bool MovedSinceTick() const { return movedSinceTick_; }

  // Whether the new picture coming comes at once, without a reveal (a held key asked for it, or
  // the followed show showed it so); TakePlainly gives it as the picture starts and forgets it.
  void AskPlainly(bool plainly) { plainly_ = plainly; }
  bool ComesPlainly() const { return plainly_; }
  bool TakePlainly() { return std::exchange(plainly_, false); }

  // A step back; the first of a walk keeps where it started.
  void WalkBack(size_t shownIndex, int32_t tick,
                const std::source_location& where = std::source_location::current());
  // A picture of the history started: a walk back ends there.
  void EndWalkBack();
  // No older picture loads: the walk ends, and gives where it started (nothing when there was no
  // walk).
  std::optional<WalkingBack> GiveUpWalkBack();

 private:
  Phase phase_;
  bool waited_ = false;
  bool movedSinceTick_ = false;
  bool plainly_ = false;
};

// Whether the moves of a picture change are checked in this build.
#ifdef GLIMM_CHANGE_CHECKS
inline constexpr bool kChangeChecks = true;
#else
inline constexpr bool kChangeChecks = false;
#endif

// Stops the program with a message naming the move and `where` it was asked for.
[[noreturn]] void ImpossibleChange(const char* move, const std::source_location& where);

}  // namespace glimm
