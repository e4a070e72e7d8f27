#include "shell/slideshow.h"

#include <algorithm>
#include <utility>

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
}

Slideshow::~Slideshow() {
  // The effects' background work reads the picture.
  parts_.effects->Settle();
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
    host.ShowPointer(true);
    host.ShowWarning(kEmptyListText, kEmptyListCaption);
    host.ShowPointer(false);
  } else {
    eraseRect_ = Rect{};
    imageRect_ = Rect{};
  }

  PrepareMusic();
  parts_.random->Seed(static_cast<uint64_t>(host.SecondsSinceEpoch()));
  if (settings_.fUseRandTbl != 0) {
    if (settings_.order != 0) ShuffleList(slideList_, *parts_.random);
    if (settings_.fBGMRandam != 0) ShuffleList(music_.BgmList, *parts_.random);
  }

  host.StartTimer(settings_.speed);
  host.Screen().SetFont(
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false));
  stepReady_ = true;
}

void Slideshow::ComputeTiming() {
  timing_ = parts_.effects->ComputeTiming(settings_.jikan, settings_.speed, settings_.KoukaRitu);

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

// A picture starts on tick 0 with the draws of the generator in their fixed order: music, the
// entry, then (once its picture is prepared) the position and the effect. While the picture is
// being prepared elsewhere the ticks return at once, and the picture starts on the first tick
// that finds it ready, as a tick 0 would have started it.
void Slideshow::SlideStep() {
  commandSinceTick_ = false;
  Step();
}

void Slideshow::Step() {
  if (slideCount_ < 1) return;
  parts_.effects->Settle();
  stepReady_ = false;
  waiting_ = false;
  if (paused_ && !Revealing()) {
    // Held: the picture and its overlay stay as they are; the music goes on to its next file.
    if (settings_.fUseBGM && parts_.player)
      AdvanceMusic(music_, *parts_.player, settings_.fBGMRandam, *parts_.random, parts_.files.fileExists);
    stepReady_ = true;
    return;
  }
  if (tickIndex_ == 0) {
    if (!chosen_ && !toneTicket_) StartNextEntry();
    if ((chosen_ && !StartChosenPicture()) || (toneTicket_ && !TakeStartTone())) {
      stepReady_ = true;
      return;
    }
  }
  if (tickIndex_ <= timing_.EffectFrames)
    parts_.effects->RunEffectStep(*picture_, imageRect_.left, imageRect_.top, tickIndex_, eraseRect_);
  if (toneInUse_) preparation_->Dispose(std::move(toneInUse_));
  DrawInfoText();
  parts_.effects->AfterTick();
  tickIndex_ = tickIndex_ + 1 < timing_.TicksPerImage ? tickIndex_ + 1 : 0;
  PrefetchWhenKnown();
  stepReady_ = true;
}

bool Slideshow::Revealing() const { return tickIndex_ != 0 && tickIndex_ <= timing_.EffectFrames; }

void Slideshow::StartNextEntry() {
  if (std::optional<ChosenEntry> known = KnownNextEntry()) {
    deferred_.reset();
    chosen_ = TakePrefetchedOr(*known);
    return;
  }
  if (settings_.fUseBGM && parts_.player)
    AdvanceMusic(music_, *parts_.player, settings_.fBGMRandam, *parts_.random, parts_.files.fileExists);
  ChooseNextEntry();
}

std::optional<Slideshow::ChosenEntry> Slideshow::KnownNextEntry() const {
  if (history_.WalkedBack()) {
    const size_t index = history_.Current() + 1;
    const ShownPicture& shown = history_.At(index);
    return ChosenEntry{0, shown.position, shown.path, index, false};
  }
  if (deferred_) return ChosenEntry{0, deferred_->position, deferred_->path, std::nullopt, false};
  return std::nullopt;
}

Slideshow::ChosenEntry Slideshow::TakePrefetchedOr(const ChosenEntry& entry) {
  std::optional<ChosenEntry> prefetched = std::move(prefetched_);
  prefetched_.reset();
  if (prefetched && prefetched->position == entry.position && prefetched->path == entry.path &&
      prefetched->historyIndex == entry.historyIndex) {
    prefetched->walkingBack = entry.walkingBack;
    return *prefetched;
  }
  if (prefetched) preparation_->Discard(prefetched->ticket);
  return RequestPreparation(entry);
}

void Slideshow::Command(ShowCommand command) {
  if (slideCount_ < 1 || command == ShowCommand::None) return;
  parts_.effects->Settle();
  // A key held down repeats faster than the ticks come.
  if (commandSinceTick_) return;
  commandSinceTick_ = true;
  switch (command) {
    case ShowCommand::Next:
      paused_ = false;
      ShowNext();
      break;
    case ShowCommand::Previous:
      paused_ = false;
      WalkBack();
      break;
    case ShowCommand::Pause:
      paused_ = !paused_;
      break;
    case ShowCommand::None:
      break;
  }
}

// As if the current picture's time had run out: the following tick 0, now. While the next
// picture is still being prepared (or its start tone made) it is already on its way: it comes as
// soon as it is ready.
void Slideshow::ShowNext() {
  if (chosen_ || toneTicket_) return;
  tickIndex_ = 0;
  StepAndRestartTimer();
}

void Slideshow::WalkBack() {
  // Between a picture's choice and its first frame (its start tone being made) there is nothing
  // to walk back from yet.
  if (toneTicket_) return;
  const bool recalling = chosen_ && chosen_->walkingBack;
  if (history_.Empty()) {
    parts_.host->Beep();
    return;
  }
  const size_t from = recalling ? *chosen_->historyIndex : history_.Current();
  const std::optional<size_t> older = history_.Older(from);
  if (!older) {
    parts_.host->Beep();
    return;
  }
  if (!walkStart_) walkStart_ = WalkStart{history_.Current(), tickIndex_};
  if (chosen_) {
    // The show's own choice waits until the walk forward comes back to it.
    if (!chosen_->historyIndex)
      deferred_ = ChosenEntry{0, chosen_->position, chosen_->path, std::nullopt, false};
    preparation_->Discard(chosen_->ticket);
    chosen_.reset();
  }
  if (prefetched_) {
    preparation_->Discard(prefetched_->ticket);
    prefetched_.reset();
  }
  const ShownPicture& shown = history_.At(*older);
  chosen_ = RequestPreparation(ChosenEntry{0, shown.position, shown.path, *older, true});
  tickIndex_ = 0;
  StepAndRestartTimer();
}

// A picture that started now counts its ticks from now; one still being prepared starts on the
// first tick that finds it ready, as after any tick 0.
void Slideshow::StepAndRestartTimer() {
  Step();
  if (!waiting_ && currentPosition_ >= 0) parts_.host->StartTimer(settings_.speed);
}

void Slideshow::ChooseNextEntry() {
  const int32_t r = ChooseSlidePosition(slideList_, slideCount_, cursor_, *parts_.random, &chosenPath_);
  if (prefetched_ && !prefetched_->historyIndex && prefetched_->position == r &&
      prefetched_->path == chosenPath_) {
    chosen_ = std::move(prefetched_);
  } else {
    if (prefetched_) preparation_->Discard(prefetched_->ticket);
    chosen_ = RequestPreparation(r, chosenPath_);
  }
  prefetched_.reset();
}

Slideshow::ChosenEntry Slideshow::RequestPreparation(int32_t position, const String& path) {
  return RequestPreparation(ChosenEntry{0, position, path, std::nullopt, false});
}

Slideshow::ChosenEntry Slideshow::RequestPreparation(const ChosenEntry& wanted) {
  PrepareRequest request;
  request.ticket = nextTicket_++;
  request.path = wanted.path;
  request.postion = settings_.postion;
  request.layoutWidth = layoutWidth_;
  request.layoutHeight = layoutHeight_;
  request.fileExists = parts_.files.fileExists;
  request.screenBits = screenBits_;
  // A fixed start tone is made with the picture; a random one is known only once drawn. A picture
  // shown again from the history has none.
  if (preparation_->Background() && screenBits_ >= 9 && settings_.StartImage >= 1 &&
      settings_.StartImage <= 4 && !wanted.historyIndex)
    request.toneCode = settings_.StartImage - 1;
  ChosenEntry entry = wanted;
  entry.ticket = request.ticket;
  preparation_->Request(std::move(request));
  return entry;
}

bool Slideshow::StartChosenPicture() {
  std::optional<PreparedPicture> prepared = preparation_->Take(chosen_->ticket);
  if (!prepared) {
    waiting_ = true;
    return false;
  }
  const ChosenEntry entry = std::move(*chosen_);
  chosen_.reset();
  if (!prepared->loaded) {
    if (entry.historyIndex) {
      RecallFailed(entry);
      return false;
    }
    // Skipped: the next tick chooses again, and the screen keeps what it shows.
    currentPosition_ = -1;
    tickIndex_ = 0;
    PrefetchWhenKnown();
    return false;
  }
  const int32_t r = entry.position;
  currentPosition_ = r;
  preparation_->Dispose(std::move(picture_));
  picture_ = std::make_shared<Bitmap>(std::move(prepared->picture));
  preparedToneCode_ = prepared->toneCode;
  preparedTone_ = std::move(prepared->toned);
  pictureDecoded_ = prepared->decoded;
  const PlacementKind placement = prepared->placement;
  prepared.reset();
  if (entry.historyIndex) {
    BuildInfoTextFor(entry.path);
    // Shown again as it was, without an effect, a start tone or a draw from the generator.
    PlaceRecalled(placement, history_.At(*entry.historyIndex));
    history_.SetCurrent(*entry.historyIndex);
    walkStart_.reset();
    parts_.effects->UsePlainDraw();
    effectType_ = 0;
    preparedTone_.reset();
    preparedToneCode_ = -1;
    return true;
  }
  BuildInfoText(r);
  PlacePicture(placement);
  history_.Add(ShownPicture{r, entry.path, imageRect_});
  effectType_ = parts_.effects->ChooseEffect();
  UseOrRequestStartTone(parts_.effects->ChooseStartTone());
  return true;
}

void Slideshow::RecallFailed(const ChosenEntry& entry) {
  const size_t index = *entry.historyIndex;
  if (entry.walkingBack) {
    if (const std::optional<size_t> older = history_.Older(index)) {
      const ShownPicture& shown = history_.At(*older);
      chosen_ = RequestPreparation(ChosenEntry{0, shown.position, shown.path, *older, true});
      waiting_ = true;
      return;
    }
    // Nothing older loads: the picture on the screen stays, with the time it had left.
    parts_.host->Beep();
    if (walkStart_) {
      history_.SetCurrent(walkStart_->shownIndex);
      tickIndex_ = walkStart_->tick;
      walkStart_.reset();
    }
    return;
  }
  // Walking forward: passed over one tick later, like a picture of the show that fails.
  history_.SetCurrent(index);
  tickIndex_ = 0;
  PrefetchWhenKnown();
}

// Where it stood before; a picture whose size changed since (its file was replaced) is centred.
void Slideshow::PlaceRecalled(PlacementKind placement, const ShownPicture& shown) {
  const int w = picture_->Width(), h = picture_->Height();
  Point position = CentrePosition(layoutWidth_, layoutHeight_, w, h);
  if (shown.rect.Width() == w && shown.rect.Height() == h) position = Point{shown.rect.left, shown.rect.top};
  PlaceAt(position, placement == PlacementKind::Fit);
}

void Slideshow::UseOrRequestStartTone(int toneCode) {
  std::shared_ptr<const Bitmap> toned = std::move(preparedTone_);
  const int preparedCode = preparedToneCode_;
  preparedTone_.reset();
  preparedToneCode_ = -1;
  if (toneCode < 0 || !preparation_->Background()) {
    preparation_->Dispose(std::move(toned));  // made for a picture that shows no start tone
    return;
  }
  if (toned && preparedCode == toneCode) {
    UsePreparedTone(std::move(toned));
    return;
  }
  preparation_->Dispose(std::move(toned));
  // Made on the worker too; step 0 waits for it.
  PrepareRequest request;
  request.ticket = nextTicket_++;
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
  // Without a toned copy (an exception on the worker) step 0 converts the picture itself.
  if (prepared->loaded) UsePreparedTone(std::move(prepared->toned));
  return true;
}

void Slideshow::UsePreparedTone(std::shared_ptr<const Bitmap> toned) {
  // Held here as well, so that the worker, not step 0, gives its memory back afterwards.
  toneInUse_ = toned;
  parts_.effects->SetPreparedTone(std::move(toned));
}

void Slideshow::PrefetchWhenKnown() {
  if (!preparation_->Background() || chosen_ || prefetched_ || toneTicket_) return;
  // Not while the reveal runs: its steps and the preparation would share the processor.
  if (Revealing() && effectType_ != 0) return;
  if (std::optional<ChosenEntry> known = KnownNextEntry()) {
    prefetched_ = RequestPreparation(*known);
    return;
  }
  // Plain random order draws the next entry from the generator on its tick 0.
  if (cursor_.order != 0 && cursor_.fUseRandTbl == 0) return;
  const int32_t next = cursor_.SlideIndex;
  if (next < 0 || next >= slideCount_) return;
  prefetched_ = RequestPreparation(next, slideList_[static_cast<size_t>(next)]);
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
    if (!parts_.loader->LoadPicture(path, loaded)) return false;
    // Moved, not copied: the decoded picture is the only large allocation of the picture start.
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
