#include "shell/show_lists.h"

#include <algorithm>

#include "shell/monitor_plan.h"

namespace glimm {

std::shared_ptr<const BuiltLists> BuildLists(const SaverSettings& settings, const ShowFiles& files,
                                             const String& settingsFolder) {
  auto built = std::make_shared<BuiltLists>();
  String folder = settings.WorkFolder.empty() ? settingsFolder : settings.WorkFolder;
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  built->workFolder = folder;

  if (settings.howtosel != 0) {
    const String listFile = folder + kPictureFolderList;
    if (files.fileExists(listFile)) {
      const StringList folders = files.readLines(listFile);
      if (!folders.empty()) ScanFolders(folders, built->slides, files, &built->unopenedFolders);
    }
  } else {
    built->slides = LoadSortedList(folder + kPictureFileList, settings.SortType, settings.fKoujyun, files);
  }

  const String musicList = folder + kMusicFileList;
  if (settings.fUseBGM && files.fileExists(musicList)) built->musicLines = files.readLines(musicList);
  return built;
}

void ShowLists::Build(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder) {
  Use(BuildLists(settings, files, settingsFolder), settings);
}

void ShowLists::Use(std::shared_ptr<const BuiltLists> built, const SaverSettings& settings) {
  built_ = std::move(built);
  cursor_ = SlideCursor{};
  cursor_.order = settings.order;
  cursor_.fUseRandTbl = settings.fUseRandTbl;
  slideList_ = built_->slides;
  slideCount_ = static_cast<int32_t>(std::min<size_t>(slideList_.size(), 0x7FFFFFFF));
  musicOptions_ = MusicOptions{settings.fUseBGM, settings.fBGMRandam, settings.fUseRandTbl};
  music_ = MusicState{};
  PrepareMusicList(music_, musicOptions_, built_->musicLines);
}

const String& ShowLists::WorkFolder() const {
  static const String none;
  return built_ ? built_->workFolder : none;
}

void ShowLists::Shuffle(Random& random) {
  if (cursor_.fUseRandTbl == 0) return;
  if (cursor_.order != 0) ShuffleList(slideList_, random);
  if (musicOptions_.fBGMRandam != 0) ShuffleList(music_.BgmList, random);
}

void ShowLists::StartAt(int index, int count) {
  if (cursor_.order == 0) cursor_.SlideIndex = FirstEntryOf(index, count, slideCount_);
}

QueueEntry ShowLists::ChooseNext(Random& random) {
  QueueEntry entry;
  entry.position = ChooseSlidePosition(slideList_, slideCount_, cursor_, random, &entry.path);
  return entry;
}

std::optional<QueueEntry> ShowLists::NextInTurn() const {
  // Plain random order draws the next entry from the generator on its tick 0.
  if (cursor_.order != 0 && cursor_.fUseRandTbl == 0) return std::nullopt;
  const int32_t next = cursor_.SlideIndex;
  if (next < 0 || next >= slideCount_) return std::nullopt;
  QueueEntry entry;
  entry.position = next;
  entry.path = slideList_[static_cast<size_t>(next)];
  return entry;
}

void ShowLists::AdvanceMusic(MediaPlayer* player, Random& random, const ShowFiles& files) {
  if (musicOptions_.fUseBGM && player)
    glimm::AdvanceMusic(music_, *player, musicOptions_.fBGMRandam, random, files.fileExists);
}

void ShowLists::ResumeMusic(MediaPlayer* player) {
  if (musicOptions_.fUseBGM && player) glimm::ResumeMusic(music_, *player);
}

}  // namespace glimm
