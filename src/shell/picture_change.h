#pragma once

// Where the show's change of picture stands, over the whole life of a picture, and the parts that
// carry the change out: the picture queue (which picture comes and its preparation), the start
// tones (what step 0 of a new picture waits for) and the entry source (where the next entry comes
// from). The show reaches the queue, the tones and the source through this class, and every rule
// of the show that moves a change (the tick, the keys, a changed screen, following another show)
// moves the phase with it through one of the functions below. A move the phase does not allow is a
// fault of the program, which stops at once in the debug builds and the builds the tests run
// (GLIMM_CHANGE_CHECKS), naming the move; those builds also check at the end of every tick,
// command and change of the screen that the phase agrees with the queue, the start tones and the
// picture's tick.
//
// A picture's life, as stages, and the moves between them:
//   Due --ChooseNext--> Preparing --StartNew, StartRecalled--> Revealing --ReachTick--> Shown
//   Preparing --StartNew--> AwaitingTone --TakeTone--> Revealing   (a start tone made after the draw)
//   Revealing, Shown --ReachTick(0), TimeUp--> Due;  Preparing, LaidOutAnew --Failed--> Due
//   Due, Revealing, Shown --BeginWalkBack--> WalkingBack --StartRecalled--> Revealing
//   WalkingBack --GiveUpWalkBack--> the stage of the tick where the walk started
//   Due, Revealing, Shown --LayOutAnew--> LaidOutAnew --StartRecalled, GoOn--> Revealing
//   AwaitingTone --DiscardWaitingTone--> Due   (a changed screen; LayOutAnew follows)
// Walking back is a kind of preparing that keeps where the walk started; laid out anew is a kind
// of preparing of the picture on the screen again, for a changed screen, which is drawn plainly on
// the step that takes it and then goes on from the tick it had reached.
//
// Held (Pause) is not a stage of its own but lies across them: Pause may come in any stage, the
// user's hold stays until Pause, Next or Previous, and it holds the steps only where nothing is
// under way (Due and Shown): a change on its way still comes and a reveal still ends, and are
// then held.
//
// Threads: the window's thread only, as the show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <utility>
#include <variant>

#include "core/bitmap.h"
#include "core/random.h"
#include "shell/entry_source.h"
#include "shell/picture_preparation.h"
#include "shell/picture_queue.h"
#include "shell/show_history.h"
#include "shell/show_lists.h"
#include "shell/show_ports.h"
#include "shell/start_tones.h"

namespace glimm {

// Whether the moves of a picture change are checked in this build.
#ifdef GLIMM_CHANGE_CHECKS
inline constexpr bool kChangeChecks = true;
#else
inline constexpr bool kChangeChecks = false;
#endif

// Stops the program with a message naming the move and `where` it was asked for.
[[noreturn]] void ImpossibleChange(const char* move, const std::source_location& where);

class PictureChange {
 public:
  // The picture's time is up, or none started yet: the next step chooses the next picture. The
  // picture on the screen (if any) stays there until then.
  struct Due {};
  // A new entry is chosen (or the history's next while walking forward again), and its picture is
  // being prepared or waits for the shows that follow this one.
  struct Preparing {};
  // The user walks back (Left) from the picture at `shownIndex` of the history, which had reached
  // `tick`: the picture of the history walked back to is being prepared.
  struct WalkingBack {
    size_t shownIndex = 0;
    int32_t tick = 0;
  };
  // The screen changed: the picture on the screen, which had reached `reachedTick`, is being
  // prepared again for it; it is drawn plainly on the step that takes it.
  struct LaidOutAnew {
    int32_t reachedTick = 0;
  };
  // The new picture started; its step 0 waits for its start tone, made on the worker.
  struct AwaitingTone {};
  // The picture's step 0 is drawn, and its reveal's steps go on.
  struct Revealing {};
  // The reveal ended: the picture stays until its time is up.
  struct Shown {};
  using Stage = std::variant<Due, Preparing, WalkingBack, LaidOutAnew, AwaitingTone, Revealing, Shown>;
  struct Phase {
    Stage stage;
    bool held = false;  // the user holds the picture (Pause)
  };

  PictureChange(PicturePreparation& preparation, PictureQueue::RequestMaker makeRequest, ShowEffects& effects,
                StartTones::Report report, std::unique_ptr<EntrySource> source);
  PictureChange(const PictureChange&) = delete;
  PictureChange& operator=(const PictureChange&) = delete;

  const Phase& Current() const { return phase_; }
  template <typename S>
  bool Is() const {
    return std::holds_alternative<S>(phase_.stage);
  }
  // A change is on its way: a picture is being prepared (Preparing, WalkingBack, LaidOutAnew), or
  // a new one waits for its start tone.
  bool OnItsWay() const;
  // The chosen entry's picture is being prepared (Preparing, WalkingBack, LaidOutAnew).
  bool PreparingPicture() const;
  bool LaidOut() const { return Is<LaidOutAnew>(); }
  bool WalkingBackNow() const { return Is<WalkingBack>(); }
  bool RevealingNow() const { return Is<Revealing>(); }

  // ---- The parts it owns. What they do that does not move the change is reached here.
  const PictureQueue& Queue() const { return *queue_; }
  ShowHistory& History() { return queue_->History(); }
  const ShowHistory& History() const { return queue_->History(); }
  const StartTones& Tones() const { return *tones_; }
  // The start tones' copies that do not move the change (the one a new picture waits for is asked
  // for and taken through StartNew and TakeTone): the one made with the picture as it starts, and
  // dropped when it starts plainly from the history; the one step 0 drew with, let go of after the
  // step; the one forecast for the next picture from a copy of the generator (StartTones).
  void KeepToneMadeWith(PreparedPicture& prepared) { tones_->KeepMadeWith(prepared); }
  void DropToneMadeWith() { tones_->DropMadeWith(); }
  void ReleaseToneInUse() { tones_->ReleaseInUse(); }
  void ForecastTone(const QueueEntry& next, std::shared_ptr<const PreparedPicture> picture, Random generator,
                    int screenBits) {
    tones_->Forecast(next, std::move(picture), std::move(generator), screenBits);
  }
  void DropToneForecast() { tones_->DropForecast(); }
  const EntrySource& Source() const { return *source_; }
  // What the next picture may be, prepared ahead, and the picture that leaves the screen kept
  // where it may be wanted again (the source's rules, entry_source.h).
  void PrepareAhead(const ShowLists& lists, const QueueEntry& current) {
    source_->PrepareAhead(*queue_, lists, current);
  }
  void KeepLeaving(LeavingPicture leaving, bool added) {
    source_->KeepLeaving(*queue_, std::move(leaving), added);
  }
  void TookPartner(ShowLists& lists, Random& random, const PairPartner& partner) {
    source_->TookPartner(lists, random, partner);
  }
  // Looks whether the followed show started a picture since the last look.
  bool LookAtLeader() { return source_->Look(); }
  std::shared_ptr<PreparedPicture> HoldNext() { return queue_->HoldNext(); }
  void Dispose(std::shared_ptr<const Bitmap> bitmap) { queue_->Dispose(std::move(bitmap)); }
  // The screen changed: what was prepared ahead (the next picture, the picture before, the
  // forecast start tone) was made for the old one.
  void DropPreparedAhead();
  // Asks for the chosen entry's picture again, for a changed screen; false when none is chosen.
  bool RequestChosenAgain() { return queue_->RequestChosenAgain(); }

  // ---- The steps.
  // A step begins: it has not waited yet.
  void BeginStep() { waited_ = false; }
  // The step returns at once, waiting for the change on its way. A step waits once.
  void Wait(const std::source_location& where = std::source_location::current());
  // Whether the last step returned at once, waiting.
  bool Waited() const { return waited_; }

  // ---- The moves of a picture's life.
  // Due: the source chooses the next entry; Preparing when it did (a show that follows another
  // has none before that show started one). The source may ask for it to come plainly.
  bool ChooseNext(ShowLists& lists, Random& random,
                  const std::source_location& where = std::source_location::current());
  // The chosen entry and its picture once ready, taken out of the queue (not while the start tone
  // forecast for it is still being made from its pixels). The stage stays until the picture
  // starts (StartNew, StartRecalled) or fails (Failed, WalkBackTo, GiveUpWalkBack).
  std::optional<PictureQueue::Taken> TakeChosen(
      const std::source_location& where = std::source_location::current());
  // A new picture taken starts with the start tone `toneCode` (-1: none): Revealing, or
  // AwaitingTone when its start tone is still to be made.
  void StartNew(int toneCode, const QueueEntry& entry, std::shared_ptr<const Bitmap> picture, int screenBits,
                const std::source_location& where = std::source_location::current());
  // The start tone waited for, handed to the effects once made: Revealing then (false: not yet).
  bool TakeTone(const std::source_location& where = std::source_location::current());
  // A picture of the history taken starts plainly: a walk back ends there; a picture laid out
  // anew stays so until it was drawn (GoOn). A held key's ask to come plainly is spent on it.
  void StartRecalled(const std::source_location& where = std::source_location::current());
  // The picture on the screen reached its tick `tick` at the end of a step: Revealing up to
  // `effectFrames`, Shown after, Due at 0 (its time is up).
  void ReachTick(int32_t tick, int32_t effectFrames,
                 const std::source_location& where = std::source_location::current());
  // The picture's time is up now (Next, or the followed show changed its picture): Due.
  void TimeUp(const std::source_location& where = std::source_location::current());
  // The chosen entry (a new one, the history's next, or the picture laid out anew) did not load:
  // Due, passed over like any other.
  void Failed(const std::source_location& where = std::source_location::current());

  // A step back from the picture at `shownIndex` of the history, which had reached `tick`, to the
  // one at `older`; the first of a walk keeps where it started. The picture of the last step back,
  // if it is still being prepared, is dropped at once (BeginWalkBack); `older` is chosen then
  // (WalkBackTo).
  void BeginWalkBack(size_t shownIndex, int32_t tick,
                     const std::source_location& where = std::source_location::current());
  // Also when the picture walked back to does not load: the one at `older` is tried instead.
  void WalkBackTo(size_t older, const std::source_location& where = std::source_location::current());
  // No older picture loads: the walk ends, back at the tick where it started (ReachTick), and
  // gives where it started.
  WalkingBack GiveUpWalkBack(int32_t effectFrames,
                             const std::source_location& where = std::source_location::current());

  // The screen changed: the start tone a picture that started waits for is made for the old one
  // and dropped; true when a picture waited (it was never drawn; Due then).
  bool DiscardWaitingTone();
  // The picture on the screen, which had reached `reachedTick`, comes again laid out for the
  // changed screen: the history's current picture is chosen again.
  void LayOutAnew(int32_t reachedTick, const std::source_location& where = std::source_location::current());
  // The picture laid out anew was drawn: the tick it goes on from (Revealing until ReachTick).
  std::optional<int32_t> GoOn();

  // ---- The keys.
  // Pause: the picture is held, or no longer.
  void ToggleHold() { phase_.held = !phase_.held; }
  // Next or Previous: the hold ends.
  void Release() { phase_.held = false; }
  bool Held() const { return phase_.held; }
  // Whether this step is held: the user holds the picture and nothing is under way.
  bool HoldsStep() const { return phase_.held && (Is<Due>() || Is<Shown>()); }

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

  // In the checked builds: stops the program when the phase disagrees with the queue (an entry
  // chosen exactly while a picture is prepared, walked back to exactly while walking back), the
  // start tones (one waited for exactly in AwaitingTone) or the picture's tick `tick` (0 until the
  // picture is drawn, within the reveal's `effectFrames` exactly while Revealing).
  void CrossCheck(int32_t tick, int32_t effectFrames,
                  const std::source_location& where = std::source_location::current()) const;

 private:
  // The stage names, for the messages.
  const char* StageName() const;
  // Stops the program when the stage is none of `S...`.
  template <typename... S>
  void Expect(const char* move, const std::source_location& where) const {
    if constexpr (kChangeChecks) {
      if (!(Is<S>() || ...)) Refuse(move, where);
    }
  }
  [[noreturn]] void Refuse(const char* move, const std::source_location& where) const;
  void OnScreenAt(int32_t tick, int32_t effectFrames);

  // Declared so that the source goes first and the queue last.
  std::unique_ptr<PictureQueue> queue_;
  std::unique_ptr<StartTones> tones_;
  std::unique_ptr<EntrySource> source_;
  Phase phase_;
  bool waited_ = false;
  bool movedSinceTick_ = false;
  bool plainly_ = false;
};

}  // namespace glimm
