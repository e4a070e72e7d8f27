#include "shell/slideshow.h"

#include <algorithm>
#include <utility>

#include "shell/placement.h"

namespace glimm {

Slideshow::Slideshow(const SaverSettings& settings, SlideshowParts parts)
    : settings_(settings), parts_(std::move(parts)) {
  cursor_.order = settings_.order;
  cursor_.fUseRandTbl = settings_.fUseRandTbl;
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

void Slideshow::SlideStep() {
  if (slideCount_ < 1) return;
  stepReady_ = false;
  if (tickIndex_ == 0) {
    if (settings_.fUseBGM && parts_.player)
      AdvanceMusic(music_, *parts_.player, settings_.fBGMRandam, *parts_.random, parts_.files.fileExists);
    const int32_t r = NextSlideIndex();
    currentPosition_ = r;
    if (r < 0) return;
    BuildInfoText(r);
    PlaceSlide();
    effectType_ = parts_.effects->ChooseEffect();
  }
  if (tickIndex_ <= timing_.EffectFrames)
    parts_.effects->RunEffectStep(picture_, imageRect_.left, imageRect_.top, tickIndex_, eraseRect_);
  DrawInfoText();
  tickIndex_ = tickIndex_ + 1 < timing_.TicksPerImage ? tickIndex_ + 1 : 0;
  stepReady_ = true;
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
    picture_ = std::move(loaded);
    return true;
  } catch (...) {
    return false;
  }
}

void Slideshow::PlaceSlide() {
  const int W = layoutWidth_, H = layoutHeight_;
  const int w = picture_.Width(), h = picture_.Height();
  switch (ChoosePlacement(settings_.postion, W, H, w, h)) {
    case PlacementKind::Centre:
      WidenToScreenLayout(picture_);
      PlaceAt(CentrePosition(W, H, w, h), false);
      break;
    case PlacementKind::Random:
      WidenToScreenLayout(picture_);
      PlaceAt(RandomPosition(W, H, w, h, *parts_.random), false);
      break;
    case PlacementKind::Fit: {
      ScaleSlide(FitPercent(W, H, w, h));
      PlaceAt(CentrePosition(W, H, picture_.Width(), picture_.Height()), true);
      break;
    }
  }
}

void Slideshow::PlaceAt(Point position, bool fitted) {
  if (fitted || settings_.fDispFname != 0)
    eraseRect_ = Rect{0, 0, layoutWidth_, layoutHeight_};
  else
    eraseRect_ = imageRect_;
  imageRect_ = Rect{position.x, position.y, position.x + picture_.Width(), position.y + picture_.Height()};
}

void Slideshow::ScaleSlide(int32_t percent) {
  const Size size = ScaledSize(picture_.Width(), picture_.Height(), percent);
  // When the scaled bitmap cannot be made the picture is shown at its own size, centred.
  ScaleBitmap(picture_, size);
}

void Slideshow::BuildInfoText(int32_t position) {
  if (settings_.fDispFname == 0) return;
  InfoTextOptions options{settings_.fDispFullPath, settings_.fNowTime, settings_.fDispSize};
  infoText_ = glimm::BuildInfoText(slideList_[static_cast<size_t>(position)], options, parts_.host->Now(),
                                   parts_.loader->LastPicture());
}

void Slideshow::DrawInfoText() {
  if (settings_.fDispFname == 0) return;
  Canvas& screen = parts_.host->Screen();
  const FontSpec plain =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, false);
  const FontSpec styled =
      InfoFont(settings_.FontName, settings_.FontSize, settings_.FontColor, settings_.FontStyle, true);
  if (settings_.DispPosistion == 0) {
    const int y = BelowPictureTextY(imageRect_, picture_.Height(), layoutHeight_, screen.FontHeight());
    screen.SetFont(styled);
    screen.TextOut(imageRect_.left, y, infoText_, true);
    return;
  }
  screen.SetFont(plain);
  const Size text = screen.TextExtent(infoText_);
  const Point at =
      CornerTextPosition(settings_.DispPosistion, Size{picture_.Width(), picture_.Height()}, text);
  if (picture_.Empty()) return;
  std::unique_ptr<Canvas> canvas = MakeBitmapCanvas(picture_);
  if (!canvas) return;
  canvas->SetFont(styled);
  canvas->TextOut(at.x, at.y, infoText_, false);
}

void Slideshow::RealizeSlidePalette() { parts_.effects->RealizeSlidePalette(picture_); }

}  // namespace glimm
