#include "shell/show_lists.h"

#include <algorithm>
#include <utility>

#include "shell/monitor_plan.h"
#include "shell/pair_plan.h"

namespace glimm {

void ShowLists::Build(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder) {
  cursor_.order = settings.order;
  cursor_.fUseRandTbl = settings.fUseRandTbl;
  // Pairs are made of fitted pictures only.
  pairs_ = settings.fPairs != 0 && (settings.postion == 2 || settings.postion == 3);
  String folder = settings.WorkFolder.empty() ? settingsFolder : settings.WorkFolder;
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  workFolder_ = folder;

  if (settings.howtosel != 0) {
    const String listFile = workFolder_ + kPictureFolderList;
    if (files.fileExists(listFile)) {
      const StringList folders = files.readLines(listFile);
      slideList_.clear();
      if (!folders.empty()) ScanFolders(folders, slideList_, files);
    }
  } else {
    slideList_ = LoadSortedList(workFolder_ + kPictureFileList, settings.SortType, settings.fKoujyun, files);
  }
  slideCount_ = static_cast<int32_t>(std::min<size_t>(slideList_.size(), 0x7FFFFFFF));

  musicOptions_ = MusicOptions{settings.fUseBGM, settings.fBGMRandam, settings.fUseRandTbl};
  std::vector<String> lines;
  const String musicList = workFolder_ + kMusicFileList;
  if (musicOptions_.fUseBGM && files.fileExists(musicList)) lines = files.readLines(musicList);
  PrepareMusicList(music_, musicOptions_, lines);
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
  // A partner drawn before that did not pair comes now, alone: nothing drawn is lost.
  if (drawnNext_) return *std::exchange(drawnNext_, std::nullopt);
  QueueEntry entry;
  entry.position = ChooseSlidePosition(slideList_, slideCount_, cursor_, random, &entry.path);
  if (pairs_ && PartnerOf(cursor_, entry.position, slideCount_).source == PartnerSource::NextDraw) {
    // Plain random order: the partner is the next draw, made now and kept until the pair starts.
    QueueEntry partner;
    partner.position = ChooseSlidePosition(slideList_, slideCount_, cursor_, random, &partner.path);
    entry.partner = PairPartner{partner.position, partner.path};
    drawnNext_ = std::move(partner);
    return entry;
  }
  entry.partner = PartnerAt(entry.position);
  return entry;
}

std::optional<PairPartner> ShowLists::PartnerAt(int32_t position) const {
  if (!pairs_) return std::nullopt;
  const PartnerChoice choice = PartnerOf(cursor_, position, slideCount_);
  if (choice.source != PartnerSource::Position) return std::nullopt;
  return PairPartner{choice.position, slideList_[static_cast<size_t>(choice.position)]};
}

bool ShowLists::TakePartner(const PairPartner& partner, Random& random) {
  if (drawnNext_) {
    if (drawnNext_->position != partner.position || drawnNext_->path != partner.path) return false;
    drawnNext_.reset();
    return true;
  }
  if (cursor_.order != 0 && cursor_.fUseRandTbl == 0) return false;
  if (cursor_.SlideIndex != partner.position) return false;
  String path;
  ChooseSlidePosition(slideList_, slideCount_, cursor_, random, &path);
  return true;
}

std::optional<QueueEntry> ShowLists::NextInTurn() const {
  if (drawnNext_) return drawnNext_;
  // Plain random order draws the next entry from the generator on its tick 0.
  if (cursor_.order != 0 && cursor_.fUseRandTbl == 0) return std::nullopt;
  const int32_t next = cursor_.SlideIndex;
  if (next < 0 || next >= slideCount_) return std::nullopt;
  QueueEntry entry;
  entry.position = next;
  entry.path = slideList_[static_cast<size_t>(next)];
  entry.partner = PartnerAt(next);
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
