#include "shell/picture_change.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace glimm {

PictureChange::PictureChange(PicturePreparation& preparation, PictureQueue::RequestMaker makeRequest,
                             ShowEffects& effects, StartTones::Report report,
                             std::unique_ptr<EntrySource> source)
    : queue_(std::make_unique<PictureQueue>(preparation, std::move(makeRequest))),
      tones_(std::make_unique<StartTones>(preparation, effects, std::move(report))),
      source_(std::move(source)) {}

bool PictureChange::PreparingPicture() const {
  return Is<Preparing>() || Is<WalkingBack>() || Is<LaidOutAnew>();
}

bool PictureChange::OnItsWay() const { return PreparingPicture() || Is<AwaitingTone>(); }

void PictureChange::DropPreparedAhead() {
  tones_->DropForecast();
  queue_->DropAhead();
}

void PictureChange::Wait(const std::source_location& where) {
  if constexpr (kChangeChecks) {
    if (waited_) ImpossibleChange("a step waits a second time", where);
  }
  waited_ = true;
}

bool PictureChange::ChooseNext(ShowLists& lists, Random& random, const std::source_location& where) {
  Expect<Due>("the next picture is chosen", where);
  bool plainly = plainly_;
  source_->ChooseNext(*queue_, lists, random, plainly);
  plainly_ = plainly;
  if (!queue_->Chosen()) return false;
  phase_.stage = Preparing{};
  return true;
}

std::optional<PictureQueue::Taken> PictureChange::TakeChosen(const std::source_location& where) {
  Expect<Preparing, WalkingBack, LaidOutAnew>("the chosen picture is taken", where);
  // The start tone forecast for this picture is made from its pixels: it is taken once that is
  // done.
  if (tones_->ForecastBusyWith(*queue_->Chosen())) return std::nullopt;
  return queue_->TakeChosen();
}

void PictureChange::StartNew(int toneCode, const QueueEntry& entry, std::shared_ptr<const Bitmap> picture,
                             int screenBits, const std::source_location& where) {
  Expect<Preparing>("a new picture starts", where);
  tones_->UseOrRequest(toneCode, entry, std::move(picture), screenBits);
  if (tones_->Waiting())
    phase_.stage = AwaitingTone{};
  else
    phase_.stage = Revealing{};
}

bool PictureChange::TakeTone(const std::source_location& where) {
  Expect<AwaitingTone>("a start tone is taken", where);
  if (!tones_->Take()) return false;
  phase_.stage = Revealing{};
  return true;
}

void PictureChange::StartRecalled(const std::source_location& where) {
  Expect<Preparing, WalkingBack, LaidOutAnew>("a picture of the history starts", where);
  // It comes plainly whoever asked: a held key's ask was for this picture, not the next new one.
  plainly_ = false;
  if (!LaidOut()) phase_.stage = Revealing{};
}

void PictureChange::OnScreenAt(int32_t tick, int32_t effectFrames) {
  if (tick == 0)
    phase_.stage = Due{};
  else if (tick <= effectFrames)
    phase_.stage = Revealing{};
  else
    phase_.stage = Shown{};
}

void PictureChange::ReachTick(int32_t tick, int32_t effectFrames, const std::source_location& where) {
  Expect<Revealing, Shown>("the picture on the screen reaches a tick", where);
  OnScreenAt(tick, effectFrames);
}

void PictureChange::TimeUp(const std::source_location& where) {
  Expect<Due, Revealing, Shown>("the picture's time is up", where);
  phase_.stage = Due{};
}

void PictureChange::Failed(const std::source_location& where) {
  Expect<Preparing, LaidOutAnew>("the chosen picture fails", where);
  phase_.stage = Due{};
}

void PictureChange::BeginWalkBack(size_t shownIndex, int32_t tick, const std::source_location& where) {
  if (!WalkingBackNow()) {
    Expect<Due, Revealing, Shown>("the user walks back", where);
    phase_.stage = WalkingBack{shownIndex, tick};
  }
  // The picture of the last step back, if it is still being prepared, is not wanted any more.
  queue_->DropChosen();
}

void PictureChange::WalkBackTo(size_t older, const std::source_location& where) {
  Expect<WalkingBack>("a picture of the history is walked back to", where);
  queue_->Recall(older, true);
}

PictureChange::WalkingBack PictureChange::GiveUpWalkBack(int32_t effectFrames,
                                                         const std::source_location& where) {
  Expect<WalkingBack>("a walk back is given up", where);
  const WalkingBack start = std::get<WalkingBack>(phase_.stage);
  OnScreenAt(start.tick, effectFrames);
  return start;
}

bool PictureChange::DiscardWaitingTone() {
  if (!tones_->Waiting()) return false;
  Expect<AwaitingTone>("the start tone waited for is dropped", std::source_location::current());
  tones_->DiscardWaiting();
  phase_.stage = Due{};
  return true;
}

void PictureChange::LayOutAnew(int32_t reachedTick, const std::source_location& where) {
  Expect<Due, Revealing, Shown>("the picture on the screen is laid out anew", where);
  phase_.stage = LaidOutAnew{reachedTick};
  queue_->Recall(queue_->History().Current(), false);
}

std::optional<int32_t> PictureChange::GoOn() {
  const LaidOutAnew* laidOut = std::get_if<LaidOutAnew>(&phase_.stage);
  if (!laidOut) return std::nullopt;
  const int32_t tick = laidOut->reachedTick;
  phase_.stage = Revealing{};
  return tick;
}

void PictureChange::CrossCheck(int32_t tick, int32_t effectFrames, const std::source_location& where) const {
  if constexpr (!kChangeChecks) return;
  if (queue_->Chosen().has_value() != PreparingPicture())
    Refuse("the queue's chosen entry disagrees with the phase", where);
  if (queue_->WalkingBack() != WalkingBackNow())
    Refuse("the entry walked back to disagrees with the phase", where);
  if (tones_->Waiting() != Is<AwaitingTone>())
    Refuse("the start tone waited for disagrees with the phase", where);
  if ((Is<Revealing>() || Is<Shown>()) != (tick != 0))
    Refuse("the picture's tick disagrees with the phase", where);
  if (RevealingNow() != (tick != 0 && tick <= effectFrames))
    Refuse("the reveal's steps disagree with the phase", where);
}

const char* PictureChange::StageName() const {
  static constexpr const char* kNames[] = {"Due",          "Preparing", "WalkingBack", "LaidOutAnew",
                                           "AwaitingTone", "Revealing", "Shown"};
  static_assert(std::size(kNames) == std::variant_size_v<Stage>);
  return kNames[phase_.stage.index()];
}

void PictureChange::Refuse(const char* move, const std::source_location& where) const {
  char text[200];
  std::snprintf(text, sizeof text, "%s (the change stands at %s)", move, StageName());
  ImpossibleChange(text, where);
}

void ImpossibleChange(const char* move, const std::source_location& where) {
  std::fprintf(stderr, "impossible picture change: %s (%s, %s:%u)\n", move, where.function_name(),
               where.file_name(), static_cast<unsigned>(where.line()));
  std::fflush(stderr);
  std::abort();
}

}  // namespace glimm
