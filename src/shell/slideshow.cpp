#include "shell/slideshow.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "effects/start_tone.h"
#include "shell/placement.h"

namespace glimm {

String EmptyListWarning(const StringList& unopenedFolders) {
  String text = kEmptyListText;
  if (unopenedFolders.empty()) return text;
  text += kUnopenedFoldersText;
  const size_t named = std::min(unopenedFolders.size(), kUnopenedFoldersNamed);
  for (size_t i = 0; i < named; ++i) text += u"\n    " + unopenedFolders[i];
  if (unopenedFolders.size() > named)
    text += u"\n    ほか " + Utf8ToString(std::to_string(unopenedFolders.size() - named)) + u" 個";
  return text;
}

Slideshow::Slideshow(const SaverSettings& settings, SlideshowParts parts)
    : settings_(settings), parts_(std::move(parts)) {
  preparation_ = parts_.preparation;
  if (!preparation_) {
    inline_.tools = std::make_unique<DecoderOnlyTools>(*parts_.loader);
    inline_.preparation = std::make_unique<InlinePreparation>(*inline_.tools);
    preparation_ = inline_.preparation.get();
  }
  layout_.display = OrSrgb(parts_.display);
  tick_.extraLeft = parts_.firstPictureExtraTicks;
  const bool follows = parts_.mainShow && parts_.role == FurtherRole::Follower;
  change_ = std::make_unique<PictureChange>(
      *preparation_, [this](const QueueEntry& entry) { return MakeRequest(entry); }, *parts_.effects,
      [this](PreparedPicture& prepared) { ThrowOrReport(prepared); },
      follows ? MakeFollowing(*parts_.mainShow) : MakeOwnOrder());
}

Slideshow::~Slideshow() {
  // The effects' background work reads the picture.
  parts_.effects->Settle();
  change_.reset();
  KeepPosition();
}

bool Slideshow::KeepsPosition() const {
  return settings_.fResume != 0 && !parts_.positionFile.empty() && !parts_.mainShow &&
         parts_.monitorIndex == 0;
}

void Slideshow::KeepPosition() const {
  if (!KeepsPosition()) return;
  try {
    if (const std::optional<ShowPosition> position = lists_.Position())
      WriteShowPosition(parts_.positionFile, *position);
  } catch (const std::exception&) {
    // Out of memory while leaving: the file keeps the position written before.
  }
}

void Slideshow::PrepareShow() {
  SlideshowHost& host = *parts_.host;
  const Rect area = host.LayoutArea();
  layout_.width = area.Width();
  layout_.height = area.Height();
  host.ShowPointer(false);
  layout_.screenBits = host.ScreenBits();
  ComputeTiming();

  parts_.random->Seed(SeedOf(static_cast<uint64_t>(host.SecondsSinceEpoch()), parts_.monitorIndex));
  TakeLists();

  host.StartTimer(settings_.speed);
  host.Screen().SetFont(
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false));
  tick_.stepReady = true;
}

std::shared_ptr<const BuiltLists> Slideshow::KnownLists() {
  // The lists are built once per run: a further monitor's show walks the main show's.
  if (parts_.mainShow) {
    if (const auto& built = parts_.mainShow->Lists().Built()) return built;
  }
  if (parts_.builtLists) return parts_.builtLists();
  if (parts_.mainShow) return nullptr;  // a show over no list built yet
  if (!lists_.Built()) return BuildLists(settings_, parts_.files, parts_.settingsFolder);
  return lists_.Built();
}

void Slideshow::TakeLists() {
  std::shared_ptr<const BuiltLists> built = KnownLists();
  if (!built || built == lists_.Built()) return;
  if (lists_.Built()) {
    lists_.Replace(std::move(built), *parts_.random);
    return;
  }
  lists_.Use(std::move(built), settings_);
  if (lists_.SlideCount() <= 0) {
    // Said once, by the main show. Folders that could not be opened are named, so that a user
    // whose disk is unplugged knows why; with pictures in the other folders, the show shows
    // those without a box that would hold it until someone comes.
    if (parts_.monitorIndex == 0) {
      SlideshowHost& host = *parts_.host;
      host.ShowPointer(true);
      host.ShowWarning(EmptyListWarning(lists_.Built()->unopenedFolders), kEmptyListCaption);
      host.ShowPointer(false);
    }
  } else {
    layout_.eraseRect = Rect{};
    layout_.imageRect = Rect{};
  }
  lists_.Shuffle(*parts_.random);
  const bool followsStart = parts_.mainShow && settings_.fResume != 0;
  lists_.StartAt(parts_.monitorIndex, parts_.monitorCount,
                 followsStart ? parts_.mainShow->Lists().StartedFrom() : 0);
  if (KeepsPosition())
    if (const std::optional<ShowPosition> position = ReadShowPosition(parts_.positionFile))
      lists_.GoOnFrom(*position);
}

void Slideshow::ComputeTiming() {
  tick_.timing = parts_.effects->ComputeTiming(settings_.jikan, settings_.speed, settings_.KoukaRitu);
  ConfigureEffects();
}

void Slideshow::ConfigureEffects() {
  EffectOptions options;
  options.enabled = settings_.effect;
  options.StartImage = settings_.StartImage;
  options.ScreenBits = layout_.screenBits;
  options.LayoutWidth = layout_.width;
  options.LayoutHeight = layout_.height;
  parts_.effects->Configure(tick_.timing, options);
}

void Slideshow::RunMusicCheck() { lists_.AdvanceMusic(parts_.player, *parts_.random, parts_.files); }

// A picture starts on tick 0 with the draws of the generator in their fixed order: music, the
// entry, then (once its picture is prepared) the position and the effect. While the picture is
// being prepared elsewhere the ticks return at once, and the picture starts on the first tick
// that finds it ready, as a tick 0 would have started it.
void Slideshow::SlideStep() {
  const TickScope tick(*preparation_);
  change_->BeginTick();
  ++tick_.count;
  TakeLists();
  FollowLeader();
  // A command kept until now runs instead of this tick's step (it steps itself).
  RunPendingCommands();
  if (!change_->MovedSinceTick()) Step();
  CrossCheckChange();
}

bool Slideshow::ListsKnown() {
  if (!parts_.builtLists || shown_.starts > 0) return false;
  // Lists taken by PrepareShow with no tick since are still awaited by the first picture.
  if (tick_.count > 0 && KnownLists() == lists_.Built()) return false;
  SlideStep();
  parts_.host->StartTimer(settings_.speed);
  return true;
}

void Slideshow::CrossCheckChange(const std::source_location& where) const {
  if constexpr (kChangeChecks) change_->CrossCheck(tick_.index, tick_.timing.EffectFrames, where);
}

void Slideshow::Reshape(ShowScreen screen) {
  // Another monitor came or went, or nothing that this show draws for changed: it goes on untouched.
  const Size area = screen.area;
  std::shared_ptr<const DisplayColour> display = OrSrgb(std::move(screen.display));
  if (area.width == layout_.width && area.height == layout_.height &&
      layout_.display->profile == display->profile)
    return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  const bool resized = area.width != layout_.width || area.height != layout_.height;
  layout_.width = area.width;
  layout_.height = area.height;
  layout_.display = std::move(display);
  ConfigureEffects();
  if (lists_.SlideCount() < 1) return;
  // What was prepared for the old size or profile is prepared again once it is wanted.
  change_->DropPreparedAhead();
  // A picture that started and waits for its start tone has not been drawn yet.
  const bool startedUndrawn = change_->DiscardWaitingTone();
  // The window covers the new size in black. Pictures prepared inside the tick are ready on the
  // next one; from the worker, a large one may take seconds: the next tick draws a stand-in.
  if (resized && preparation_->Background() && shown_.starts > 0)
    standIn_ = shown_.prepared ? std::shared_ptr<const Bitmap>(shown_.prepared, &shown_.prepared->picture)
                               : shown_.picture;
  LayOutAnew(startedUndrawn);
  CrossCheckChange();
}

void Slideshow::LayOutAnew(bool startedUndrawn) {
  if (change_->RequestChosenAgain()) return;
  // The picture on the screen (or the one that started and waits for its start tone) comes again,
  // laid out for the new size and drawn plainly at once; it keeps the time it had left. (On tick 0
  // with nothing started the next picture comes anyway, laid out anew.)
  const ShowHistory& history = change_->History();
  if (shown_.starts == 0 || history.Empty() || (tick_.index == 0 && !startedUndrawn)) return;
  change_->LayOutAnew(tick_.index);
  tick_.index = 0;
}

void Slideshow::Resume() {
  if (lists_.SlideCount() < 1) return;
  // Where the change stands is untouched: the picture keeps the time it had left.
  CrossCheckChange();
  lists_.ResumeMusic(parts_.player);
  parts_.host->StartTimer(settings_.speed);
}

void Slideshow::Step() {
  if (lists_.SlideCount() < 1) return;
  parts_.effects->Settle();
  tick_.stepReady = false;
  change_->BeginStep();
  DrawStandIn();
  if (change_->HoldsStep()) {
    // Held: the picture and its overlay stay as they are; the music goes on to its next file. A
    // picture change already on its way (its picture or start tone still being prepared) still
    // comes, and is then held: a held tick that left it waiting would leave every later key waiting
    // behind it.
    RunMusicCheck();
    tick_.stepReady = true;
    return;
  }
  if (tick_.index == 0 && !StartPictureOfTickZero()) {
    tick_.stepReady = true;
    return;
  }
  if (tick_.index <= tick_.timing.EffectFrames) {
    const DrawingMuchScope drawing(*preparation_, parts_.effects->StepDrawsWholePicture(tick_.index));
    parts_.effects->RunEffectStep(*shown_.picture, layout_.imageRect.left, layout_.imageRect.top, tick_.index,
                                  layout_.eraseRect);
  }
  change_->ReleaseToneInUse();
  DrawInfoText();
  parts_.effects->AfterTick();
  ReachTick();
  PrefetchWhenKnown();
  ForecastStartTone();
  tick_.stepReady = true;
}

void Slideshow::ReachTick() {
  // A picture laid out anew after a change of the screen goes on from the tick it had reached.
  if (const std::optional<int32_t> reached = change_->GoOn()) tick_.index = *reached;
  // A show that follows another changes its picture when that one does, not when its time is up;
  // a further monitor's first picture stays its share of an interval longer.
  if (tick_.index + 1 < tick_.timing.TicksPerImage)
    ++tick_.index;
  else if (shown_.starts == 1 && tick_.extraLeft > 0)
    --tick_.extraLeft;
  else if (change_->Source().ChangesOnTime())
    tick_.index = 0;
  change_->ReachTick(tick_.index, tick_.timing.EffectFrames);
}

bool Slideshow::StartPictureOfTickZero() {
  if (change_->Is<PictureChange::Due>()) StartNextEntry();
  if (change_->Is<PictureChange::Due>()) {
    // Following a show that has shown nothing yet.
    change_->Wait();
    return false;
  }
  if (change_->PreparingPicture() && !StartChosenPicture()) return false;
  if (change_->Is<PictureChange::AwaitingTone>() && !change_->TakeTone()) {
    change_->Wait();
    return false;
  }
  return true;
}

// Every picture change runs the music check first, whether the picture is chosen anew or comes
// again from the history.
void Slideshow::StartNextEntry() {
  RunMusicCheck();
  tick_.chosenOn = tick_.count;
  change_->ChooseNext(lists_, *parts_.random);
}

PrepareRequest Slideshow::MakeRequest(const QueueEntry& entry) {
  PrepareRequest request;
  request.ticket = NewPrepareTicket();
  request.path = entry.path;
  request.postion = settings_.postion;
  request.blurFill = settings_.fBlurFill != 0;
  if (entry.partner) request.partnerPath = entry.partner->path;
  request.layoutWidth = layout_.width;
  request.layoutHeight = layout_.height;
  request.fileExists = parts_.files.fileExists;
  request.screenBits = layout_.screenBits;
  request.display = layout_.display;
  // A fixed start tone is made with the picture; a random one is known only once drawn. A picture
  // shown again from the history has none.
  if (preparation_->Background() && !entry.historyIndex)
    request.toneCode = FixedToneCode(settings_.StartImage, layout_.screenBits);
  return request;
}

void Slideshow::Command(ShowCommand command, bool repeat) {
  if (lists_.SlideCount() < 1 || command == ShowCommand::None) return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  // A held key repeats faster than the ticks come and the pictures are prepared: it never waits
  // in line.
  if (repeat && (!keys_.pending.empty() || change_->MovedSinceTick() || change_->OnItsWay())) return;
  keys_.pending.push_back(KeyState::Pending{command, repeat});
  RunPendingCommands();
  CrossCheckChange();
}

void Slideshow::RunPendingCommands() {
  while (!keys_.pending.empty()) {
    const KeyState::Pending next = keys_.pending.front();
    const bool moves = next.command != ShowCommand::Pause;
    // A move waits for the picture on its way, and for the next tick after another move.
    if (moves && (change_->MovedSinceTick() || change_->OnItsWay())) {
      // Walking further back does not wait for the picture of the last step back.
      const bool furtherBack =
          next.command == ShowCommand::Previous && !change_->MovedSinceTick() && change_->WalkingBackNow();
      if (!furtherBack) return;
    }
    keys_.pending.pop_front();
    Carry(next.command, next.repeat);
  }
}

void Slideshow::Carry(ShowCommand command, bool repeat) {
  switch (command) {
    case ShowCommand::Next:
      change_->Release();
      change_->Moved();
      change_->AskPlainly(repeat);
      ShowNext();
      break;
    case ShowCommand::Previous:
      change_->Release();
      change_->Moved();
      WalkBack();
      break;
    case ShowCommand::Pause:
      change_->ToggleHold();
      break;
    case ShowCommand::None:
      break;
  }
}

// As if the current picture's time had run out: the following tick 0, now.
void Slideshow::ShowNext() {
  if (change_->OnItsWay()) return;
  tick_.index = 0;
  change_->TimeUp();
  StepAndRestartTimer();
}

void Slideshow::WalkBack() {
  // Between a picture's choice and its first frame (its start tone being made) there is nothing
  // to walk back from yet.
  if (change_->Is<PictureChange::AwaitingTone>()) return;
  const std::optional<QueueEntry>& chosen = change_->Queue().Chosen();
  const ShowHistory& history = change_->History();
  if (history.Empty()) {
    parts_.host->Beep();
    return;
  }
  const size_t from = change_->WalkingBackNow() ? *chosen->historyIndex : history.Current();
  const std::optional<size_t> older = history.Older(from);
  if (!older) {
    parts_.host->Beep();
    return;
  }
  change_->BeginWalkBack(history.Current(), tick_.index);
  RunMusicCheck();
  tick_.chosenOn = tick_.count;
  change_->WalkBackTo(*older);
  tick_.index = 0;
  StepAndRestartTimer();
}

// A picture that started now counts its ticks from now; one still being prepared starts on the
// first tick that finds it ready, as after any tick 0.
void Slideshow::StepAndRestartTimer() {
  Step();
  if (!change_->Waited() && shown_.position >= 0) parts_.host->StartTimer(settings_.speed);
}

std::optional<PictureQueue::Taken> Slideshow::TakeChosenPicture() {
  std::optional<PictureQueue::Taken> taken = change_->TakeChosen();
  if (taken) ThrowOrReport(*taken->picture);
  return taken;
}

void Slideshow::ThrowOrReport(PreparedPicture& prepared) {
  for (const ErrorReport& report : prepared.reports) parts_.host->ShowError(report.text, report.caption);
  prepared.reports.clear();
  if (prepared.error) std::rethrow_exception(std::exchange(prepared.error, nullptr));
}

bool Slideshow::StartChosenPicture() {
  // The shows that follow this one start the picture with it, once they have it too (or after a
  // while, whatever they have).
  if (startGate_ && tick_.count - tick_.chosenOn < kFollowersWaitTicks &&
      !startGate_(*change_->Queue().Chosen())) {
    change_->Wait();
    return false;
  }
  std::optional<PictureQueue::Taken> taken = TakeChosenPicture();
  if (!taken) {
    change_->Wait();
    return false;
  }
  const QueueEntry entry = std::move(taken->entry);
  std::shared_ptr<PreparedPicture> prepared = std::move(taken->picture);
  if (!prepared->loaded) {
    change_->Dispose(std::shared_ptr<const Bitmap>(prepared, &prepared->picture));
    ChosenFailed(entry);
    return false;
  }
  LeavingPicture leaving = LetGoOfCurrent();
  ++shown_.starts;
  shown_.entry = entry;
  shown_.entry.ready.reset();
  // The entry keeps its partner whether the two paired or not: shown again (Left) or on another
  // monitor, the worker decides again from the same files and that monitor's shape.
  if (prepared->paired && entry.partner && !entry.historyIndex)
    change_->TookPartner(lists_, *parts_.random, *entry.partner);
  shown_.position = entry.position;
  shown_.prepared = prepared;
  shown_.picture = std::shared_ptr<Bitmap>(prepared, &prepared->picture);
  shown_.decoded = prepared->decoded;
  shown_.partnerDecoded = prepared->partnerDecoded;
  change_->KeepToneMadeWith(*prepared);
  // From the entry itself: the list may have been shuffled anew since it was chosen.
  BuildInfoTextFor(entry.path, prepared->paired && entry.partner ? &entry.partner->path : nullptr);
  if (entry.historyIndex)
    StartRecalled(entry, prepared->placement, std::move(leaving));
  else
    StartNew(entry, prepared->placement, std::move(leaving));
  return true;
}

void Slideshow::ChosenFailed(const QueueEntry& entry) {
  if (entry.historyIndex) {
    RecallFailed(entry);
    return;
  }
  // Skipped, and the screen keeps what it shows.
  shown_.position = -1;
  change_->Failed();
  PassOver();
}

// The next choice comes on the tick after the one that chose the failed entry: found out on a
// later tick (the worker prepared it meanwhile), it is made at once, so that a failed entry costs
// one tick as when it fails inside its tick. A key that moved on to it passes over it at once, as
// walking back does, so that every press ends on a picture that loads.
void Slideshow::PassOver() {
  tick_.index = 0;
  if (tick_.chosenOn < tick_.count || change_->MovedSinceTick())
    StartNextEntry();
  else
    PrefetchWhenKnown();
}

// Shown again as it was, without an effect, a start tone or a draw from the generator.
void Slideshow::StartRecalled(const QueueEntry& entry, PlacementKind placement, LeavingPicture leaving) {
  ShowHistory& history = change_->History();
  PlaceRecalled(placement, history.At(*entry.historyIndex));
  history.SetCurrent(*entry.historyIndex);
  change_->StartRecalled();
  parts_.effects->UsePlainDraw();
  shown_.effectType = 0;
  shown_.plainly = true;
  change_->DropToneMadeWith();
  KeepLeaving(std::move(leaving), false);
}

void Slideshow::StartNew(const QueueEntry& entry, PlacementKind placement, LeavingPicture leaving) {
  PlacePicture(placement);
  change_->History().Add(ShownPicture{entry.position, entry.path, layout_.imageRect, entry.partner});
  shown_.effectType = parts_.effects->ChooseEffect();
  const int toneCode = parts_.effects->ChooseStartTone();
  const bool plainly = change_->TakePlainly();
  shown_.plainly = plainly;
  if (plainly) {
    // Asked for by a held key: the same draws, but the picture comes at once.
    parts_.effects->UsePlainDraw();
    shown_.effectType = 0;
    change_->StartNew(-1, entry, shown_.picture, layout_.screenBits);
  } else {
    change_->StartNew(toneCode, entry, shown_.picture, layout_.screenBits);
  }
  KeepLeaving(std::move(leaving), true);
}

LeavingPicture Slideshow::LetGoOfCurrent() {
  LeavingPicture leaving;
  leaving.entry = shown_.entry.PlainCopy();
  leaving.picture = std::move(shown_.prepared);
  shown_.prepared.reset();
  shown_.picture = std::make_shared<Bitmap>();
  const ShowHistory& history = change_->History();
  leaving.historyIndex = history.Current();
  leaving.historyCount = history.Count();
  const bool overlayInPicture = settings_.fDispFname != 0 && settings_.DispPosistion != 0;
  if (leaving.picture && (overlayInPicture || history.Empty() || !preparation_->Background())) {
    // The overlay was written into it: prepared again from its file when it is wanted.
    change_->Dispose(std::shared_ptr<const Bitmap>(leaving.picture, &leaving.picture->picture));
    leaving.picture.reset();
  }
  return leaving;
}

void Slideshow::KeepLeaving(LeavingPicture leaving, bool added) {
  if (!preparation_->Background()) return;
  change_->KeepLeaving(std::move(leaving), added);
}

void Slideshow::RecallFailed(const QueueEntry& entry) {
  const size_t index = *entry.historyIndex;
  ShowHistory& history = change_->History();
  if (entry.walkingBack) {
    if (const std::optional<size_t> older = history.Older(index)) {
      change_->WalkBackTo(*older);
      change_->Wait();
      return;
    }
    // Nothing older loads: the picture on the screen stays, with the time it had left.
    parts_.host->Beep();
    const PictureChange::WalkingBack start = change_->GiveUpWalkBack(tick_.timing.EffectFrames);
    history.SetCurrent(start.shownIndex);
    tick_.index = start.tick;
    return;
  }
  // Walking forward (or the picture laid out anew): passed over like a picture of the show that
  // fails.
  change_->Failed();
  history.SetCurrent(index);
  PassOver();
}

// The picture comes fitted or widened from its preparation; what is left is its position.
void Slideshow::PlacePicture(PlacementKind placement) {
  const int W = layout_.width, H = layout_.height;
  const int w = shown_.picture->Width(), h = shown_.picture->Height();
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

// Where it stood before; a picture whose size changed since (its file was replaced, or the screen
// changed) is centred, and so is one laid out anew for a changed screen.
void Slideshow::PlaceRecalled(PlacementKind placement, const ShownPicture& shown) {
  const int w = shown_.picture->Width(), h = shown_.picture->Height();
  Point position = CentrePosition(layout_.width, layout_.height, w, h);
  if (shown.rect.Width() == w && shown.rect.Height() == h && !change_->LaidOut())
    position = Point{shown.rect.left, shown.rect.top};
  PlaceAt(position, placement == PlacementKind::Fit);
  // The old picture may lie anywhere on a screen of another size.
  if (change_->LaidOut()) layout_.eraseRect = Rect{0, 0, layout_.width, layout_.height};
}

void Slideshow::PlaceAt(Point position, bool fitted) {
  if (fitted || settings_.fDispFname != 0)
    layout_.eraseRect = Rect{0, 0, layout_.width, layout_.height};
  else
    layout_.eraseRect = layout_.imageRect;
  layout_.imageRect = Rect{position.x, position.y, position.x + shown_.picture->Width(),
                           position.y + shown_.picture->Height()};
}

namespace {

// The size a picture already laid out for another screen stands in at on a W x H screen: fitted
// exactly into it where its placement fits it (the fit's whole percents, taken again of a bitmap
// that was itself fitted, would cut it by a few pixels), else its own.
Size StandInSize(int32_t postion, int W, int H, int w, int h) {
  if (ChoosePlacement(postion, W, H, w, h) != PlacementKind::Fit) return Size{w, h};
  if (int64_t{W} * h <= int64_t{H} * w) return Size{W, std::max(1, static_cast<int>(int64_t{h} * W / w))};
  return Size{std::max(1, static_cast<int>(int64_t{w} * H / h)), H};
}

}  // namespace

void Slideshow::DrawStandIn() {
  if (!standIn_) return;
  std::shared_ptr<const Bitmap> picture = std::exchange(standIn_, nullptr);
  // Not wanted when the picture prepared for the new screen is drawn on this tick.
  const std::optional<QueueEntry>& chosen = change_->Queue().Chosen();
  if ((chosen && change_->Queue().HoldsReady(*chosen)) || picture->Empty()) {
    preparation_->Dispose(std::move(picture));
    return;
  }
  const int W = layout_.width, H = layout_.height;
  const Size size = StandInSize(settings_.postion, W, H, picture->Width(), picture->Height());
  if (size.width != picture->Width() || size.height != picture->Height()) {
    auto scaled = std::make_shared<Bitmap>();
    if (ScaledCopy(*picture, size, *scaled)) {
      preparation_->Dispose(std::move(picture));
      picture = std::move(scaled);
    }
  }
  const Point at = CentrePosition(W, H, picture->Width(), picture->Height());
  layout_.imageRect = Rect{at.x, at.y, at.x + picture->Width(), at.y + picture->Height()};
  layout_.eraseRect = Rect{0, 0, W, H};
  {
    const DrawingMuchScope drawing(*preparation_, true);
    Canvas& screen = parts_.host->Screen();
    screen.FillRect(layout_.eraseRect, kBlack);
    screen.DrawBitmap(at.x, at.y, *picture);
  }
  // Its pages go back on the worker.
  preparation_->Dispose(std::move(picture));
}

void Slideshow::PrefetchWhenKnown() {
  if (!preparation_->Background() || change_->OnItsWay()) return;
  change_->PrepareAhead(lists_, shown_.entry);
}

bool Slideshow::HoldsReady(const QueueEntry& entry) const {
  const QueueEntry plain = entry.PlainCopy();
  return (shown_.starts > 0 && shown_.entry.PlainCopy().SameAs(plain)) || change_->Queue().HoldsReady(plain);
}

void Slideshow::FollowLeaderNow() {
  if (lists_.SlideCount() < 1) return;
  const TickScope tick(*preparation_);
  parts_.effects->Settle();
  if (FollowLeader() && change_->Is<PictureChange::Due>())
    StepAndRestartTimer();
  else
    PrefetchWhenKnown();
  CrossCheckChange();
}

bool Slideshow::FollowLeader() {
  const bool started = change_->LookAtLeader();
  if (change_->Source().Owed() && !change_->OnItsWay()) {
    tick_.index = 0;
    change_->TimeUp();
  }
  return started;
}

void Slideshow::ForecastStartTone() {
  if (settings_.StartImage != kRandomStartImage || !preparation_->Background() || layout_.screenBits < 9 ||
      change_->OnItsWay())
    return;
  const std::optional<QueueEntry>& next = change_->Queue().Next();
  if (!next || next->historyIndex) return;
  if (change_->Tones().HasForecastFor(*next)) return;
  change_->DropToneForecast();
  // Effect 1 draws its cells from the generator until its reveal ends.
  if (shown_.effectType == 1 && change_->RevealingNow()) return;
  std::shared_ptr<PreparedPicture> picture = change_->HoldNext();
  if (!picture || !picture->loaded) return;
  // The draws of that picture's start, on a copy: its position, then its effect and its tone.
  Random generator = *parts_.random;
  const Bitmap& bitmap = picture->picture;
  if (picture->placement == PlacementKind::Random)
    RandomPosition(layout_.width, layout_.height, bitmap.Width(), bitmap.Height(), generator);
  change_->ForecastTone(*next, std::move(picture), generator, layout_.screenBits);
}

void Slideshow::BuildInfoTextFor(const String& path, const String* partnerPath) {
  if (settings_.fDispFname == 0) return;
  InfoTextOptions options{settings_.fDispFullPath, settings_.fNowTime,    settings_.fDispSize,
                          settings_.fDispTaken,    settings_.fDispCamera, settings_.fDispPlace};
  shown_.infoText = BuildInfoText(path, options, parts_.host->Now(), shown_.decoded);
  if (!partnerPath) return;
  // A pair names the left (or top) picture, then the right (or bottom) one; the time once.
  options.fNowTime = 0;
  shown_.infoText += u"  " + BuildInfoText(*partnerPath, options, parts_.host->Now(), shown_.partnerDecoded);
}

void Slideshow::DrawInfoText() {
  if (settings_.fDispFname == 0) return;
  Canvas& screen = parts_.host->Screen();
  const Bitmap& picture = *shown_.picture;
  const Rect& at = layout_.imageRect;
  const String& text = shown_.infoText;
  const FontSpec plain =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false);
  const FontSpec styled =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, true);
  if (settings_.DispPosistion == 0) {
    // The line's own extent in the font as drawn: the font the system substitutes may reach
    // below the font's nominal height (at 192 DPI its underscores and descenders would be cut).
    screen.SetFont(styled);
    const Size extent = screen.TextExtent(text);
    const Point start = BelowPictureTextStart(at, picture.Height(), layout_.height, extent.height);
    screen.WriteText(start.x, start.y, text, true);
    // Where the line falls on the picture, effects 1 and 7's own copy of the picture's place is stale.
    // (An italic line may lean out of its box by a little; a font height of margin covers it.)
    parts_.effects->ScreenDrawnOver(
        Rect{start.x, start.y, start.x + extent.width + extent.height, start.y + extent.height});
    return;
  }
  screen.SetFont(plain);
  const Size extent = screen.TextExtent(text);
  const Point corner =
      CornerTextPosition(settings_.DispPosistion, Size{picture.Width(), picture.Height()}, extent);
  if (picture.Empty()) return;
  std::unique_ptr<Canvas> canvas = MakeBitmapCanvas(*shown_.picture);
  if (!canvas) return;
  canvas->SetFont(styled);
  canvas->WriteText(corner.x, corner.y, text, false);
}

}  // namespace glimm
