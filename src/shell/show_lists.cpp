#include "shell/show_lists.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "shell/checked_listing.h"
#include "shell/monitor_plan.h"
#include "shell/pair_plan.h"

namespace glimm {

String ListFolderOf(const SaverSettings& settings, const String& settingsFolder) {
  String folder = settings.WorkFolder.empty() ? settingsFolder : settings.WorkFolder;
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}

String SlideListFileOf(const SaverSettings& settings, const String& settingsFolder) {
  return ListFolderOf(settings, settingsFolder) +
         (settings.howtosel != 0 ? kPictureFolderList : kPictureFileList);
}

namespace {

std::vector<String> ListLines(const String& listFile, const ShowFiles& files) {
  return files.fileExists(listFile) ? files.readLines(listFile) : std::vector<String>{};
}

std::vector<String> MusicLines(const SaverSettings& settings, const ShowFiles& files, const String& folder) {
  return settings.fUseBGM ? ListLines(folder + kMusicFileList, files) : std::vector<String>{};
}

}  // namespace

uint64_t CurrentListKey(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder) {
  return ListKey(settings.howtosel != 0, ListLines(SlideListFileOf(settings, settingsFolder), files),
                 settings.SortType, settings.fKoujyun);
}

std::shared_ptr<const BuiltLists> BuildLists(const SaverSettings& settings, const ShowFiles& files,
                                             const String& settingsFolder, LibraryIndex* index,
                                             std::vector<IndexFolder> previous) {
  auto built = std::make_shared<BuiltLists>();
  const String folder = ListFolderOf(settings, settingsFolder);
  built->workFolder = folder;
  const std::vector<String> lines = ListLines(SlideListFileOf(settings, settingsFolder), files);
  if (index) {
    *index = LibraryIndex{};
    index->listKey = ListKey(settings.howtosel != 0, lines, settings.SortType, settings.fKoujyun);
  }

  if (settings.howtosel != 0) {
    SlidePaths paths;
    std::vector<IndexEntry> entries;
    if (index) {
      CheckedListing listing(files, std::move(previous), [&files](const String& folder) {
        return files.folderTimesFollowEntries && files.folderTimesFollowEntries(folder);
      });
      if (!lines.empty()) ScanFolderEntries(lines, paths, entries, listing.Files(), &built->unopenedFolders);
      index->folders = listing.TakeFolders();
      index->foldersListed = listing.Listed();
    } else if (!lines.empty()) {
      ScanFolderEntries(lines, paths, entries, files, &built->unopenedFolders);
    }
    if (index) index->entries = std::move(entries);
    built->slides = std::move(paths);
  } else {
    StringList slides =
        LoadSortedList(folder + kPictureFileList, settings.SortType, settings.fKoujyun, files);
    built->slides = SlidePaths(slides);
    if (index) index->entries.resize(slides.size());
  }
  built->musicLines = MusicLines(settings, files, folder);
  return built;
}

std::shared_ptr<const BuiltLists> ListsFromIndex(SlidePaths slides, const SaverSettings& settings,
                                                 const ShowFiles& files, const String& settingsFolder) {
  auto built = std::make_shared<BuiltLists>();
  built->workFolder = ListFolderOf(settings, settingsFolder);
  built->slides = std::move(slides);
  built->musicLines = MusicLines(settings, files, built->workFolder);
  return built;
}

void ShowLists::Build(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder) {
  Use(BuildLists(settings, files, settingsFolder), settings);
}

void ShowLists::Use(std::shared_ptr<const BuiltLists> built, const SaverSettings& settings) {
  built_ = std::move(built);
  waiting_.reset();
  chosen_ = 0;
  startedFrom_ = 0;
  wentOn_ = false;
  cursor_ = SlideCursor{};
  cursor_.order = settings.order;
  cursor_.fUseRandTbl = settings.fUseRandTbl;
  // Pairs are made of fitted pictures only.
  pairs_ = settings.fPairs != 0 && (settings.postion == 2 || settings.postion == 3);
  drawnNext_.reset();
  TakeSlides();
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
  if (cursor_.order != 0) ShuffleTable(random);
  if (musicOptions_.fBGMRandam != 0) ShuffleList(music_.BgmList, random);
}

void ShowLists::StartAt(int index, int count, int32_t from) {
  if (cursor_.order != 0 || slideCount_ <= 0) return;
  const int64_t start = int64_t{from} + FirstEntryOf(index, count, slideCount_);
  cursor_.SlideIndex = static_cast<int32_t>(start % slideCount_);
}

std::optional<ShowPosition> ShowLists::Position() const {
  if (slideCount_ <= 0 || (cursor_.order != 0 && cursor_.fUseRandTbl == 0)) return std::nullopt;
  ShowPosition position;
  const size_t at = static_cast<size_t>(std::clamp(cursor_.SlideIndex, 0, slideCount_ - 1));
  if (cursor_.order == 0) {
    position.next = static_cast<int32_t>(at);
    position.nextPath = SlideAt(static_cast<int32_t>(at));
  } else {
    position.order = 1;
    position.fUseRandTbl = 1;
    position.rest.reserve(static_cast<size_t>(slideCount_) - at);
    for (int32_t i = static_cast<int32_t>(at); i < slideCount_; ++i) position.rest.push_back(SlideAt(i));
  }
  return position;
}

bool ShowLists::GoOnFrom(const ShowPosition& position) {
  const bool inTurn = cursor_.order == 0;
  if (inTurn != (position.order == 0) || (!inTurn && (cursor_.fUseRandTbl == 0 || position.fUseRandTbl == 0)))
    return false;
  if (slideCount_ <= 0) return false;
  if (inTurn) {
    int32_t next = position.next >= 0 && position.next < slideCount_ ? position.next : 0;
    if (SlideAt(next) != position.nextPath) {
      const std::optional<size_t> found = built_->slides.Find(position.nextPath);
      if (found && *found < static_cast<size_t>(slideCount_)) next = static_cast<int32_t>(*found);
    }
    cursor_.SlideIndex = next;
    startedFrom_ = next;
    wentOn_ = true;
    return true;
  }
  // The table: the entries of the list that the rest of the pass does not hold (shown already in
  // this pass, or new), then that rest in its order.
  std::unordered_map<String, std::vector<int32_t>> positionsOf;
  positionsOf.reserve(static_cast<size_t>(slideCount_));
  for (int32_t i = slideCount_ - 1; i >= 0; --i)
    positionsOf[built_->slides[static_cast<size_t>(i)]].push_back(i);
  std::vector<int32_t> rest;
  rest.reserve(position.rest.size());
  std::vector<bool> inRest(static_cast<size_t>(slideCount_), false);
  for (const String& path : position.rest) {
    auto found = positionsOf.find(path);
    if (found == positionsOf.end() || found->second.empty()) continue;
    const int32_t at = found->second.back();
    found->second.pop_back();
    inRest[static_cast<size_t>(at)] = true;
    rest.push_back(at);
  }
  std::vector<int32_t> table;
  table.reserve(static_cast<size_t>(slideCount_));
  for (int32_t i = 0; i < slideCount_; ++i) {
    const int32_t at = table_.empty() ? i : table_[static_cast<size_t>(i)];
    if (!inRest[static_cast<size_t>(at)]) table.push_back(at);
  }
  const int32_t shown = static_cast<int32_t>(table.size());
  if (shown >= slideCount_) return true;  // the pass had ended: the new one, shuffled already, begins
  table.insert(table.end(), rest.begin(), rest.end());
  table_ = std::move(table);
  cursor_.SlideIndex = shown;
  wentOn_ = true;
  return true;
}

void ShowLists::TakeSlides() {
  table_.clear();
  slideCount_ = static_cast<int32_t>(std::min<size_t>(built_->slides.size(), 0x7FFFFFFF));
}

void ShowLists::ShuffleTable(Random& random) {
  if (table_.empty()) {
    table_.resize(static_cast<size_t>(slideCount_));
    for (int32_t i = 0; i < slideCount_; ++i) table_[static_cast<size_t>(i)] = i;
  }
  ShuffleList(table_, random);
}

String ShowLists::SlideAt(int32_t position) const {
  const size_t at = static_cast<size_t>(position);
  return built_->slides[table_.empty() ? at : static_cast<size_t>(table_[at])];
}

StringList ShowLists::SlideList() const {
  StringList list;
  list.reserve(static_cast<size_t>(slideCount_));
  for (int32_t i = 0; i < slideCount_; ++i) list.push_back(SlideAt(i));
  return list;
}

void ShowLists::Replace(std::shared_ptr<const BuiltLists> built, Random& random) {
  if (!built_ || slideCount_ <= 0) {
    // Nothing was shown of the old list: the new one starts as a show starts.
    built_ = std::move(built);
    TakeSlides();
    cursor_.SlideIndex = 0;
    if (cursor_.order != 0 && cursor_.fUseRandTbl != 0) ShuffleTable(random);
    return;
  }
  if (cursor_.order != 0 && cursor_.fUseRandTbl != 0) {
    waiting_ = std::move(built);
    return;
  }
  const std::shared_ptr<const BuiltLists> old = std::exchange(built_, std::move(built));
  if (cursor_.order == 0 && chosen_ == 0) {
    // In turn, before the first choice: from where the show would have started; where it went on
    // from the last show, from the same file.
    const String firstPath = old->slides[static_cast<size_t>(cursor_.SlideIndex)];
    TakeSlides();
    if (wentOn_) {
      const std::optional<size_t> found = built_->slides.Find(firstPath);
      if (found) cursor_.SlideIndex = static_cast<int32_t>(*found);
    }
    if (cursor_.SlideIndex >= slideCount_) cursor_.SlideIndex = 0;
    return;
  }
  if (cursor_.order == 0) {
    // In turn: on after the file last chosen, wherever the new list has it.
    const int32_t last = cursor_.SlideIndex > 0 ? cursor_.SlideIndex - 1 : slideCount_ - 1;
    const String lastPath = old->slides[static_cast<size_t>(last)];
    TakeSlides();
    const std::optional<size_t> found = built_->slides.Find(lastPath);
    const int32_t next = found ? static_cast<int32_t>(*found) + 1 : cursor_.SlideIndex;
    cursor_.SlideIndex = next < slideCount_ ? next : 0;
    return;
  }
  TakeSlides();
  if (cursor_.SlideIndex >= slideCount_) cursor_.SlideIndex = 0;
}

int32_t ShowLists::Draw(Random& random, String* path) {
  const int32_t position = ChooseSlidePosition(
      slideCount_, cursor_, random, [&](int32_t at) { *path = SlideAt(at); }, [&] { ShuffleTable(random); });
  ++chosen_;
  if (waiting_ && cursor_.SlideIndex == 0) {
    // The random table's pass ended (and was shuffled anew): the next pass walks the new list.
    built_ = std::move(waiting_);
    TakeSlides();
    ShuffleTable(random);
  }
  return position;
}

QueueEntry ShowLists::ChooseNext(Random& random) {
  // A partner drawn before that did not pair comes now, alone: nothing drawn is lost.
  if (drawnNext_) return *std::exchange(drawnNext_, std::nullopt);
  QueueEntry entry;
  entry.position = Draw(random, &entry.path);
  if (pairs_ && PartnerOf(cursor_, entry.position, slideCount_).source == PartnerSource::NextDraw) {
    // Plain random order: the partner is the next draw, made now and kept until the pair starts.
    QueueEntry partner;
    partner.position = Draw(random, &partner.path);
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
  return PairPartner{choice.position, SlideAt(choice.position)};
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
  Draw(random, &path);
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
  entry.path = SlideAt(next);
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
