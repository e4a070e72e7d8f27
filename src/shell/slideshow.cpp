#include "shell/slideshow.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "effects/start_tone.h"
#include "shell/monitor_plan.h"
#include "shell/placement.h"

namespace glimm {

Slideshow::Slideshow(const SaverSettings& settings, SlideshowParts parts)
    : settings_(settings), parts_(std::move(parts)) {
  cursor_.order = settings_.order;
  cursor_.fUseRandTbl = settings_.fUseRandTbl;
  preparation_ = parts_.preparation;
  if (!preparation_) {
    loaderTools_ = std::make_unique<DecoderOnlyTools>(*parts_.loader);
    ownPreparation_ = std::make_unique<InlinePreparation>(*loaderTools_);
    preparation_ = ownPreparation_.get();
  }
  extraTicksLeft_ = parts_.firstPictureExtraTicks;
  queue_ = std::make_unique<PictureQueue>(*preparation_,
                                          [this](const QueueEntry& entry) { return MakeRequest(entry); });
}

Slideshow::~Slideshow() {
  // The effects' background work reads the picture.
  parts_.effects->Settle();
  DropForecast();
}

void Slideshow::PrepareShow() {
  SlideshowHost& host = *parts_.host;
  const Rect area = host.LayoutArea();
  layoutWidth_ = area.Width();
  layoutHeight_ = area.Height();
  host.ShowPointer(false);
  screenBits_ = host.ScreenBits();
  ComputeTiming();

  BuildSlideList();
  if (slideCount_ <= 0) {
    // Said once, by the main show.
    if (parts_.monitorIndex == 0) {
      host.ShowPointer(true);
      host.ShowWarning(kEmptyListText, kEmptyListCaption);
      host.ShowPointer(false);
    }
  } else {
    eraseRect_ = Rect{};
    imageRect_ = Rect{};
  }

  PrepareMusic();
  parts_.random->Seed(SeedOf(static_cast<uint64_t>(host.SecondsSinceEpoch()), parts_.monitorIndex));
  if (settings_.fUseRandTbl != 0) {
    if (settings_.order != 0) ShuffleList(slideList_, *parts_.random);
    if (settings_.fBGMRandam != 0) ShuffleList(music_.BgmList, *parts_.random);
  }
  // In turn, a further monitor starts its share of the list further on.
  if (settings_.order == 0)
    cursor_.SlideIndex = FirstEntryOf(parts_.monitorIndex, parts_.monitorCount, slideCount_);

  host.StartTimer(settings_.speed);
  host.Screen().SetFont(
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false));
  stepReady_ = true;
}

void Slideshow::ComputeTiming() {
  timing_ = parts_.effects->ComputeTiming(settings_.jikan, settings_.speed, settings_.KoukaRitu);
  ConfigureEffects();
}

void Slideshow::ConfigureEffects() {
  EffectOptions options;
  options.enabled = settings_.effect;
  options.StartImage = settings_.StartImage;
  options.ScreenBits = screenBits_;
  options.LayoutWidth = layoutWidth_;
  options.LayoutHeight = layoutHeight_;
  parts_.effects->Configure(timing_, options);
}

void Slideshow::BuildSlideList() {
  String folder = settings_.WorkFolder.empty() ? parts_.settingsFolder : settings_.WorkFolder;
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  workFolder_ = folder;

  const ShowFiles& files = parts_.files;
  if (settings_.howtosel != 0) {
    const String listFile = workFolder_ + kPictureFolderList;
    if (files.fileExists(listFile)) {
      folderList_ = files.readLines(listFile);
      slideList_.clear();
      if (!folderList_.empty()) ScanFolders(folderList_, slideList_, files);
    }
  } else {
    slideList_ =
        LoadSortedList(workFolder_ + kPictureFileList, settings_.SortType, settings_.fKoujyun, files);
  }
  slideCount_ = static_cast<int32_t>(std::min<size_t>(slideList_.size(), 0x7FFFFFFF));
}

void Slideshow::PrepareMusic() {
  MusicOptions options{settings_.fUseBGM, settings_.fBGMRandam, settings_.fUseRandTbl};
  std::vector<String> lines;
  const String listFile = workFolder_ + kMusicFileList;
  if (options.fUseBGM && parts_.files.fileExists(listFile)) lines = parts_.files.readLines(listFile);
  PrepareMusicList(music_, options, lines);
}

void Slideshow::RunMusicCheck() {
  if (settings_.fUseBGM && parts_.player)
    AdvanceMusic(music_, *parts_.player, settings_.fBGMRandam, *parts_.random, parts_.files.fileExists);
}

// A picture starts on tick 0 with the draws of the generator in their fixed order: music, the
// entry, then (once its picture is prepared) the position and the effect. While the picture is
// being prepared elsewhere the ticks return at once, and the picture starts on the first tick
// that finds it ready, as a tick 0 would have started it.
void Slideshow::SlideStep() {
  const TickScope tick(*preparation_);
  movedSinceTick_ = false;
  ++ticks_;
  FollowLeader();
  // A command kept until now runs instead of this tick's step (it steps itself).
  RunPendingCommands();
  if (movedSinceTick_) return;
  Step();
}

void Slideshow::Reshape(Size area, std::shared_ptr<const DisplayColour> display) {
  // Another monitor came or went, or nothing that this show draws for changed: it goes on untouched.
  const std::shared_ptr<const DisplayColour> was = Display();
  const std::shared_ptr<const DisplayColour> now = display ? display : SrgbDisplay();
  if (area.width == layoutWidth_ && area.height == layoutHeight_ && was->profile == now->profile) return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  layoutWidth_ = area.width;
  layoutHeight_ = area.height;
  parts_.display = std::move(display);
  ConfigureEffects();
  if (slideCount_ < 1) return;
  // What was prepared for the old size or profile is prepared again once it is wanted.
  DropForecast();
  queue_->DropAhead();
  if (toneTicket_) preparation_->Discard(*std::exchange(toneTicket_, std::nullopt));
  if (std::optional<QueueEntry>& chosen = queue_->Chosen()) {
    const QueueEntry entry = *chosen;
    queue_->DropChosen();
    queue_->Choose(entry);
    return;
  }
  // The picture on the screen comes again, laid out for the new size and drawn plainly at once; it
  // keeps the time it had left. (On tick 0 the next picture comes anyway, laid out anew.)
  const ShowHistory& history = queue_->History();
  if (pictureStarts_ == 0 || history.Empty() || tickIndex_ == 0) return;
  reshapedAt_ = tickIndex_;
  queue_->Recall(history.Current(), false);
  tickIndex_ = 0;
}

void Slideshow::Resume() {
  if (slideCount_ < 1) return;
  if (settings_.fUseBGM && parts_.player) ResumeMusic(music_, *parts_.player);
  parts_.host->StartTimer(settings_.speed);
}

void Slideshow::Step() {
  if (slideCount_ < 1) return;
  parts_.effects->Settle();
  stepReady_ = false;
  waiting_ = false;
  if (paused_ && !Revealing() && !PictureOnItsWay()) {
    // Held: the picture and its overlay stay as they are; the music goes on to its next file. A
    // picture change already on its way (its picture or start tone still being prepared) still
    // comes, and is then held: a held tick that left it waiting would leave every later key waiting
    // behind it.
    RunMusicCheck();
    stepReady_ = true;
    return;
  }
  if (tickIndex_ == 0) {
    if (!queue_->Chosen() && !toneTicket_) StartNextEntry();
    if (!queue_->Chosen() && !toneTicket_) {
      // Following a show that has shown nothing yet.
      waiting_ = true;
      stepReady_ = true;
      return;
    }
    if ((queue_->Chosen() && !StartChosenPicture()) || (toneTicket_ && !TakeStartTone())) {
      stepReady_ = true;
      return;
    }
  }
  if (tickIndex_ <= timing_.EffectFrames) {
    const DrawingMuchScope drawing(*preparation_, parts_.effects->StepDrawsWholePicture(tickIndex_));
    parts_.effects->RunEffectStep(*picture_, imageRect_.left, imageRect_.top, tickIndex_, eraseRect_);
  }
  if (toneInUse_) preparation_->Dispose(std::move(toneInUse_));
  DrawInfoText();
  parts_.effects->AfterTick();
  // A picture laid out anew after a change of the screen goes on from the tick it had reached.
  if (reshapedAt_) tickIndex_ = *std::exchange(reshapedAt_, std::nullopt);
  // A show that follows another changes its picture when that one does, not when its time is up;
  // a further monitor's first picture stays its share of an interval longer.
  if (tickIndex_ + 1 < timing_.TicksPerImage)
    ++tickIndex_;
  else if (pictureStarts_ == 1 && extraTicksLeft_ > 0)
    --extraTicksLeft_;
  else if (!parts_.leader)
    tickIndex_ = 0;
  PrefetchWhenKnown();
  ForecastStartTone();
  stepReady_ = true;
}

bool Slideshow::Revealing() const { return tickIndex_ != 0 && tickIndex_ <= timing_.EffectFrames; }

// Every picture change runs the music check first, whether the picture is chosen anew or comes
// again from the history.
void Slideshow::StartNextEntry() {
  RunMusicCheck();
  chosenOnTick_ = ticks_;
  if (parts_.leader) {
    if (!followEntry_) return;
    // Shown as the leader showed it: at once, or through a reveal of its own.
    plainMove_ = followPlainly_;
    queue_->Choose(*std::exchange(followEntry_, std::nullopt));
    return;
  }
  if (std::optional<QueueEntry> known = queue_->KnownNext()) {
    queue_->Deferred().reset();
    queue_->Choose(*known);
    return;
  }
  ChooseNextEntry();
}

void Slideshow::ChooseNextEntry() {
  QueueEntry entry;
  entry.position = ChooseSlidePosition(slideList_, slideCount_, cursor_, *parts_.random, &chosenPath_);
  entry.path = chosenPath_;
  queue_->Choose(entry);
}

PrepareRequest Slideshow::MakeRequest(const QueueEntry& entry) {
  PrepareRequest request;
  request.ticket = NewPrepareTicket();
  request.path = entry.path;
  request.postion = settings_.postion;
  request.layoutWidth = layoutWidth_;
  request.layoutHeight = layoutHeight_;
  request.fileExists = parts_.files.fileExists;
  request.screenBits = screenBits_;
  request.display = Display();
  // A fixed start tone is made with the picture; a random one is known only once drawn. A picture
  // shown again from the history has none.
  if (preparation_->Background() && !entry.historyIndex)
    request.toneCode = FixedToneCode(settings_.StartImage, screenBits_);
  return request;
}

bool Slideshow::PictureOnItsWay() const { return queue_->Chosen().has_value() || toneTicket_.has_value(); }

void Slideshow::Command(ShowCommand command, bool repeat) {
  if (slideCount_ < 1 || command == ShowCommand::None) return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  // A held key repeats faster than the ticks come and the pictures are prepared: it never waits
  // in line.
  if (repeat && (!pending_.empty() || movedSinceTick_ || PictureOnItsWay())) return;
  pending_.push_back(PendingCommand{command, repeat});
  RunPendingCommands();
}

void Slideshow::RunPendingCommands() {
  while (!pending_.empty()) {
    const PendingCommand next = pending_.front();
    const bool moves = next.command != ShowCommand::Pause;
    // A move waits for the picture on its way, and for the next tick after another move.
    if (moves && (movedSinceTick_ || PictureOnItsWay())) {
      // Walking further back does not wait for the picture of the last step back.
      const bool furtherBack = next.command == ShowCommand::Previous && !movedSinceTick_ &&
                               queue_->Chosen() && queue_->Chosen()->walkingBack;
      if (!furtherBack) return;
    }
    pending_.pop_front();
    Carry(next.command, next.repeat);
  }
}

void Slideshow::Carry(ShowCommand command, bool repeat) {
  switch (command) {
    case ShowCommand::Next:
      paused_ = false;
      movedSinceTick_ = true;
      plainMove_ = repeat;
      ShowNext();
      break;
    case ShowCommand::Previous:
      paused_ = false;
      movedSinceTick_ = true;
      WalkBack();
      break;
    case ShowCommand::Pause:
      paused_ = !paused_;
      break;
    case ShowCommand::None:
      break;
  }
}

// As if the current picture's time had run out: the following tick 0, now.
void Slideshow::ShowNext() {
  if (PictureOnItsWay()) return;
  tickIndex_ = 0;
  StepAndRestartTimer();
}

void Slideshow::WalkBack() {
  // Between a picture's choice and its first frame (its start tone being made) there is nothing
  // to walk back from yet.
  if (toneTicket_) return;
  std::optional<QueueEntry>& chosen = queue_->Chosen();
  const bool recalling = chosen && chosen->walkingBack;
  const ShowHistory& history = queue_->History();
  if (history.Empty()) {
    parts_.host->Beep();
    return;
  }
  const size_t from = recalling ? *chosen->historyIndex : history.Current();
  const std::optional<size_t> older = history.Older(from);
  if (!older) {
    parts_.host->Beep();
    return;
  }
  if (!walkStart_) walkStart_ = WalkStart{history.Current(), tickIndex_};
  if (chosen) {
    // The show's own choice waits until the walk forward comes back to it.
    if (!chosen->historyIndex) queue_->Deferred() = chosen->PlainCopy();
    queue_->DropChosen();
  }
  RunMusicCheck();
  chosenOnTick_ = ticks_;
  queue_->Recall(*older, true);
  tickIndex_ = 0;
  StepAndRestartTimer();
}

// A picture that started now counts its ticks from now; one still being prepared starts on the
// first tick that finds it ready, as after any tick 0.
void Slideshow::StepAndRestartTimer() {
  Step();
  if (!waiting_ && currentPosition_ >= 0) parts_.host->StartTimer(settings_.speed);
}

std::shared_ptr<PreparedPicture> Slideshow::TakeChosenPicture() {
  std::optional<QueueEntry>& chosen = queue_->Chosen();
  // The start tone forecast for this picture is made from its pixels: it is taken once that is
  // done.
  if (forecast_ && forecast_->ticket != 0 && forecast_->entry.SameAs(*chosen) &&
      !preparation_->Ready(forecast_->ticket))
    return nullptr;
  std::shared_ptr<PreparedPicture> prepared = queue_->TakeChosen();
  if (prepared) ThrowOrReport(*prepared);
  return prepared;
}

void Slideshow::ThrowOrReport(PreparedPicture& prepared) {
  for (const ErrorReport& report : prepared.reports) parts_.host->ShowError(report.text, report.caption);
  prepared.reports.clear();
  if (prepared.error) std::rethrow_exception(std::exchange(prepared.error, nullptr));
}

bool Slideshow::StartChosenPicture() {
  // The shows that follow this one start the picture with it, once they have it too (or after a
  // while, whatever they have).
  if (startGate_ && ticks_ - chosenOnTick_ < kFollowersWaitTicks && !startGate_(*queue_->Chosen())) {
    waiting_ = true;
    return false;
  }
  std::shared_ptr<PreparedPicture> prepared = TakeChosenPicture();
  if (!prepared) {
    waiting_ = true;
    return false;
  }
  const QueueEntry entry = std::move(*queue_->Chosen());
  queue_->Chosen().reset();
  if (!prepared->loaded) {
    queue_->Dispose(std::shared_ptr<const Bitmap>(prepared, &prepared->picture));
    if (entry.historyIndex) {
      reshapedAt_.reset();
      RecallFailed(entry);
      return false;
    }
    // Skipped, and the screen keeps what it shows. The next choice comes on the tick after the
    // one that chose this entry: found out on a later tick (the worker prepared it meanwhile), it
    // is made at once, so that a failed entry costs one tick as when it fails inside its tick.
    currentPosition_ = -1;
    tickIndex_ = 0;
    if (chosenOnTick_ < ticks_)
      StartNextEntry();
    else
      PrefetchWhenKnown();
    return false;
  }
  Leaving leaving = LetGoOfCurrent();
  ++pictureStarts_;
  currentEntry_ = entry;
  currentEntry_.ready.reset();
  currentPosition_ = entry.position;
  current_ = prepared;
  picture_ = std::shared_ptr<Bitmap>(prepared, &prepared->picture);
  preparedToneCode_ = prepared->toneCode;
  preparedTone_ = std::move(prepared->toned);
  pictureDecoded_ = prepared->decoded;
  const PlacementKind placement = prepared->placement;
  ShowHistory& history = queue_->History();
  if (entry.historyIndex) {
    BuildInfoTextFor(entry.path);
    // Shown again as it was, without an effect, a start tone or a draw from the generator.
    PlaceRecalled(placement, history.At(*entry.historyIndex));
    history.SetCurrent(*entry.historyIndex);
    walkStart_.reset();
    parts_.effects->UsePlainDraw();
    effectType_ = 0;
    startedPlainly_ = true;
    preparation_->Dispose(std::move(preparedTone_));
    preparedToneCode_ = -1;
    DropForecast();
    KeepLeaving(std::move(leaving), false);
    return true;
  }
  // From the entry itself: the list may have been shuffled anew since it was chosen.
  BuildInfoTextFor(entry.path);
  PlacePicture(placement);
  history.Add(ShownPicture{entry.position, entry.path, imageRect_});
  effectType_ = parts_.effects->ChooseEffect();
  const int toneCode = parts_.effects->ChooseStartTone();
  startedPlainly_ = plainMove_;
  if (plainMove_) {
    // Asked for by a held key: the same draws, but the picture comes at once.
    parts_.effects->UsePlainDraw();
    effectType_ = 0;
    UseOrRequestStartTone(-1, entry);
  } else {
    UseOrRequestStartTone(toneCode, entry);
  }
  plainMove_ = false;
  KeepLeaving(std::move(leaving), true);
  return true;
}

Slideshow::Leaving Slideshow::LetGoOfCurrent() {
  Leaving leaving;
  leaving.entry = currentEntry_.PlainCopy();
  leaving.picture = std::move(current_);
  current_.reset();
  picture_ = std::make_shared<Bitmap>();
  const ShowHistory& history = queue_->History();
  leaving.historyIndex = history.Current();
  leaving.historyCount = history.Count();
  const bool overlayInPicture = settings_.fDispFname != 0 && settings_.DispPosistion != 0;
  if (leaving.picture && (overlayInPicture || history.Empty() || !preparation_->Background())) {
    // The overlay was written into it: prepared again from its file when it is wanted.
    queue_->Dispose(std::shared_ptr<const Bitmap>(leaving.picture, &leaving.picture->picture));
    leaving.picture.reset();
  }
  return leaving;
}

void Slideshow::KeepLeaving(Leaving leaving, bool added) {
  if (!preparation_->Background()) return;
  if (parts_.leader) return KeepLeavingAsLeaderKeepsIt(std::move(leaving));
  if (leaving.picture) {
    leaving.picture->toned.reset();
    size_t index = leaving.historyIndex;
    // A full history lets its oldest entry go when a picture is added: the others move down.
    if (added && queue_->History().Count() == leaving.historyCount && index > 0) --index;
    queue_->KeepShown(index, std::move(leaving.picture));
  }
  queue_->PrepareBefore();
}

// A show that follows another keeps the picture that left where the leader keeps its own: as the
// picture before (the leader moved on) or the next (the leader walked back).
void Slideshow::KeepLeavingAsLeaderKeepsIt(Leaving leaving) {
  if (!leaving.picture) return;
  const PictureQueue& leader = parts_.leader->Queue();
  for (bool before : {true, false}) {
    const std::optional<QueueEntry>& kept = before ? leader.Before() : leader.Next();
    if (kept && kept->PlainCopy().SameAs(leaving.entry)) {
      leaving.picture->toned.reset();
      queue_->KeepAs(leaving.entry, std::move(leaving.picture), before);
      return;
    }
  }
  queue_->Dispose(std::shared_ptr<const Bitmap>(leaving.picture, &leaving.picture->picture));
}

void Slideshow::RecallFailed(const QueueEntry& entry) {
  const size_t index = *entry.historyIndex;
  ShowHistory& history = queue_->History();
  if (entry.walkingBack) {
    if (const std::optional<size_t> older = history.Older(index)) {
      queue_->Recall(*older, true);
      waiting_ = true;
      return;
    }
    // Nothing older loads: the picture on the screen stays, with the time it had left.
    parts_.host->Beep();
    if (walkStart_) {
      history.SetCurrent(walkStart_->shownIndex);
      tickIndex_ = walkStart_->tick;
      walkStart_.reset();
    }
    return;
  }
  // Walking forward: passed over one tick later, like a picture of the show that fails.
  history.SetCurrent(index);
  tickIndex_ = 0;
  PrefetchWhenKnown();
}

// Where it stood before; a picture whose size changed since (its file was replaced, or the screen
// changed) is centred, and so is one laid out anew for a changed screen.
void Slideshow::PlaceRecalled(PlacementKind placement, const ShownPicture& shown) {
  const int w = picture_->Width(), h = picture_->Height();
  Point position = CentrePosition(layoutWidth_, layoutHeight_, w, h);
  if (shown.rect.Width() == w && shown.rect.Height() == h && !reshapedAt_)
    position = Point{shown.rect.left, shown.rect.top};
  PlaceAt(position, placement == PlacementKind::Fit);
  // The old picture may lie anywhere on a screen of another size.
  if (reshapedAt_) eraseRect_ = Rect{0, 0, layoutWidth_, layoutHeight_};
}

void Slideshow::UseOrRequestStartTone(int toneCode, const QueueEntry& entry) {
  std::shared_ptr<const Bitmap> toned = std::move(preparedTone_);
  const int preparedCode = preparedToneCode_;
  preparedTone_.reset();
  preparedToneCode_ = -1;
  std::optional<Forecast> forecast = std::move(forecast_);
  forecast_.reset();
  if (toneCode < 0 || !preparation_->Background()) {
    preparation_->Dispose(std::move(toned));  // made for a picture that shows no start tone
    if (forecast && forecast->ticket != 0) preparation_->Discard(forecast->ticket);
    return;
  }
  if (toned && preparedCode == toneCode) {
    UsePreparedTone(std::move(toned));
    if (forecast && forecast->ticket != 0) preparation_->Discard(forecast->ticket);
    return;
  }
  preparation_->Dispose(std::move(toned));
  if (forecast && forecast->ticket != 0 && forecast->entry.SameAs(entry) && forecast->toneCode == toneCode) {
    // Made ahead from the generator's copy: the same draw came.
    toneTicket_ = forecast->ticket;
    TakeStartTone();
    return;
  }
  if (forecast && forecast->ticket != 0) preparation_->Discard(forecast->ticket);
  // Made on the worker too; step 0 waits for it.
  PrepareRequest request;
  request.ticket = NewPrepareTicket();
  request.toneCode = toneCode;
  request.screenBits = screenBits_;
  request.toneSource = picture_;
  toneTicket_ = request.ticket;
  preparation_->Request(std::move(request));
}

bool Slideshow::TakeStartTone() {
  std::optional<PreparedPicture> prepared = preparation_->Take(*toneTicket_);
  if (!prepared) {
    waiting_ = true;
    return false;
  }
  toneTicket_.reset();
  ThrowOrReport(*prepared);
  UsePreparedTone(std::move(prepared->toned));
  return true;
}

void Slideshow::UsePreparedTone(std::shared_ptr<const Bitmap> toned) {
  // Held here as well, so that the worker, not step 0, gives its memory back afterwards.
  toneInUse_ = toned;
  parts_.effects->SetPreparedTone(std::move(toned));
}

void Slideshow::PrefetchWhenKnown() {
  if (!preparation_->Background() || PictureOnItsWay()) return;
  if (parts_.leader) {
    PrepareWhatTheLeaderMayShow();
    return;
  }
  if (std::optional<QueueEntry> known = queue_->KnownNext()) {
    queue_->PrepareNext(*known);
    return;
  }
  // Plain random order draws the next entry from the generator on its tick 0.
  if (cursor_.order != 0 && cursor_.fUseRandTbl == 0) return;
  const int32_t next = cursor_.SlideIndex;
  if (next < 0 || next >= slideCount_) return;
  QueueEntry entry;
  entry.position = next;
  entry.path = slideList_[static_cast<size_t>(next)];
  queue_->PrepareNext(entry);
}

// The picture the leader is about to start (or, once it has, its next one) and the picture it
// would walk back to, so that this show has them when the leader starts them.
void Slideshow::PrepareWhatTheLeaderMayShow() {
  const PictureQueue& leader = parts_.leader->Queue();
  const std::optional<QueueEntry>& upcoming = leader.Chosen() ? leader.Chosen() : leader.Next();
  if (upcoming) {
    const QueueEntry entry = upcoming->PlainCopy();
    const std::optional<QueueEntry>& before = queue_->Before();
    if (!(before && before->SameAs(entry)) && !currentEntry_.PlainCopy().SameAs(entry))
      queue_->PrepareNext(entry);
  }
  if (leader.Before()) queue_->PrepareBefore(leader.Before()->PlainCopy());
}

bool Slideshow::HoldsReady(const QueueEntry& entry) const {
  const QueueEntry plain = entry.PlainCopy();
  return (pictureStarts_ > 0 && currentEntry_.PlainCopy().SameAs(plain)) || queue_->HoldsReady(plain);
}

void Slideshow::FollowLeaderNow() {
  if (!parts_.leader || slideCount_ < 1) return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  if (parts_.leader->PictureStarts() != followedStarts_) {
    FollowLeader();
    if (tickIndex_ == 0 && !PictureOnItsWay()) {
      StepAndRestartTimer();
      return;
    }
  }
  PrefetchWhenKnown();
}

void Slideshow::ForecastStartTone() {
  if (settings_.StartImage != kRandomStartImage || !preparation_->Background() || screenBits_ < 9 ||
      PictureOnItsWay())
    return;
  const std::optional<QueueEntry>& next = queue_->Next();
  if (!next || next->historyIndex) return;
  if (forecast_ && forecast_->entry.SameAs(*next)) return;
  DropForecast();
  // Effect 1 draws its cells from the generator until its reveal ends.
  if (effectType_ == 1 && Revealing()) return;
  std::shared_ptr<PreparedPicture> picture = queue_->HoldNext();
  if (!picture || !picture->loaded) return;
  // The draws of that picture's start, on a copy: its position, its effect, its tone.
  Random generator = *parts_.random;
  const Bitmap& bitmap = picture->picture;
  if (picture->placement == PlacementKind::Random)
    RandomPosition(layoutWidth_, layoutHeight_, bitmap.Width(), bitmap.Height(), generator);
  Forecast forecast;
  forecast.entry = *next;
  forecast.entry.ready.reset();
  forecast.toneCode = parts_.effects->ForecastStartTone(generator);
  if (forecast.toneCode >= 0) {
    PrepareRequest request;
    request.ticket = NewPrepareTicket();
    request.toneCode = forecast.toneCode;
    request.screenBits = screenBits_;
    request.toneSource = std::shared_ptr<const Bitmap>(picture, &picture->picture);
    forecast.ticket = request.ticket;
    preparation_->Request(std::move(request));
  }
  forecast_ = std::move(forecast);
}

void Slideshow::FollowLeader() {
  if (!parts_.leader) return;
  if (parts_.leader->PictureStarts() != followedStarts_) {
    followedStarts_ = parts_.leader->PictureStarts();
    followEntry_ = parts_.leader->CurrentEntry().PlainCopy();
    followPlainly_ = parts_.leader->StartedPlainly();
  }
  if (followEntry_ && !PictureOnItsWay()) tickIndex_ = 0;
}

void Slideshow::DropForecast() {
  if (forecast_ && forecast_->ticket != 0) preparation_->Discard(forecast_->ticket);
  forecast_.reset();
}

int32_t Slideshow::NextSlideIndex() {
  const int32_t r = ChooseSlidePosition(slideList_, slideCount_, cursor_, *parts_.random, &chosenPath_);
  if (parts_.files.fileExists(chosenPath_) && LoadSlide(chosenPath_)) return r;
  tickIndex_ = 0;
  stepReady_ = true;
  return -1;
}

bool Slideshow::LoadSlide(const String& path) {
  try {
    Bitmap loaded;
    if (!parts_.loader->LoadPicture(path, loaded, *Display())) return false;
    // Moved, not copied: the decoded picture is the only large allocation of the picture start.
    current_.reset();
    picture_ = std::make_shared<Bitmap>(std::move(loaded));
    pictureDecoded_ = parts_.loader->LastPicture();
    return true;
  } catch (...) {
    return false;
  }
}

// The picture comes fitted or widened from its preparation; what is left is its position.
void Slideshow::PlacePicture(PlacementKind placement) {
  const int W = layoutWidth_, H = layoutHeight_;
  const int w = picture_->Width(), h = picture_->Height();
  switch (placement) {
    case PlacementKind::Centre:
      PlaceAt(CentrePosition(W, H, w, h), false);
      break;
    case PlacementKind::Random:
      PlaceAt(RandomPosition(W, H, w, h, *parts_.random), false);
      break;
    case PlacementKind::Fit:
      PlaceAt(CentrePosition(W, H, w, h), true);
      break;
  }
}

void Slideshow::PlaceAt(Point position, bool fitted) {
  if (fitted || settings_.fDispFname != 0)
    eraseRect_ = Rect{0, 0, layoutWidth_, layoutHeight_};
  else
    eraseRect_ = imageRect_;
  imageRect_ = Rect{position.x, position.y, position.x + picture_->Width(), position.y + picture_->Height()};
}

void Slideshow::ScaleSlide(int32_t percent) {
  const Size size = ScaledSize(picture_->Width(), picture_->Height(), percent);
  // When the scaled bitmap cannot be made the picture is shown at its own size, centred.
  ScaleBitmap(*picture_, size);
}

void Slideshow::BuildInfoText(int32_t position) {
  BuildInfoTextFor(slideList_[static_cast<size_t>(position)]);
}

void Slideshow::BuildInfoTextFor(const String& path) {
  if (settings_.fDispFname == 0) return;
  InfoTextOptions options{settings_.fDispFullPath, settings_.fNowTime, settings_.fDispSize};
  infoText_ = glimm::BuildInfoText(path, options, parts_.host->Now(), pictureDecoded_);
}

void Slideshow::DrawInfoText() {
  if (settings_.fDispFname == 0) return;
  Canvas& screen = parts_.host->Screen();
  const FontSpec plain =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false);
  const FontSpec styled =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, true);
  if (settings_.DispPosistion == 0) {
    const int y = BelowPictureTextY(imageRect_, picture_->Height(), layoutHeight_, screen.FontHeight());
    screen.SetFont(styled);
    screen.TextOut(imageRect_.left, y, infoText_, true);
    // Where the line falls on the picture, effects 1 and 7's own copy of the picture's place is stale.
    // (An italic line may lean out of its box by a little; a font height of margin covers it.)
    const Size text = screen.TextExtent(infoText_);
    parts_.effects->ScreenDrawnOver(
        Rect{imageRect_.left, y, imageRect_.left + text.width + text.height, y + text.height});
    return;
  }
  screen.SetFont(plain);
  const Size text = screen.TextExtent(infoText_);
  const Point at =
      CornerTextPosition(settings_.DispPosistion, Size{picture_->Width(), picture_->Height()}, text);
  if (picture_->Empty()) return;
  std::unique_ptr<Canvas> canvas = MakeBitmapCanvas(*picture_);
  if (!canvas) return;
  canvas->SetFont(styled);
  canvas->TextOut(at.x, at.y, infoText_, false);
}

void Slideshow::RealizeSlidePalette() { parts_.effects->RealizeSlidePalette(*picture_); }

}  // namespace glimm
