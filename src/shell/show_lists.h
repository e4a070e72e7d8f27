#pragma once

// The show's lists: the slide list built once per run (the files of ImgSlst1.lst, or the picture
// files in the folders of ImgSlst2.lst) and shared by the shows of every monitor, the cursor that
// walks it in the show's own order, and the music list with the music's state. It chooses the
// next entry of the show's own order, knows it ahead when no draw from the generator decides it,
// and runs the music check of a picture change.
//
// Threads: the window's thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/random.h"
#include "settings/saver_settings.h"
#include "shell/music.h"
#include "shell/picture_queue.h"
#include "shell/library_index.h"
#include "shell/show_files.h"
#include "shell/show_position.h"
#include "shell/slide_list.h"
#include "shell/slide_paths.h"

namespace glimm {

// What the list files and the picture folders gave when the run started, in list order (before
// any shuffle). Built once and shared, unchanged, by every monitor's show.
struct BuiltLists {
  String workFolder;  // the folder that holds the list files, with its trailing backslash
  SlidePaths slides;
  // The folders of the folder list that could not be opened (an unplugged disk, a share that is
  // off), in list order.
  StringList unopenedFolders;
  std::vector<String> musicLines;
};

// The folder that holds the list files: WorkFolder, or `settingsFolder` when WorkFolder is empty
// (as the settings store does when the key is missing); with its trailing backslash.
String ListFolderOf(const SaverSettings& settings, const String& settingsFolder);
// The list file the slide list comes from: the folder list or the file list.
String SlideListFileOf(const SaverSettings& settings, const String& settingsFolder);
// ListKey of that list as it is on disk now.
uint64_t CurrentListKey(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder);

// Reads the lists and scans the picture folders; with `index`, also what the library index keeps
// of them (its list key, each entry in the slide list's order, and the folders as listed), all but
// the paths, which are the built slide list's and are not copied (WriteLibraryIndex with them). With
// `previous` (the folders of the index read at the start), folders that did not change are served
// from it instead of being listed again (checked_listing.h).
std::shared_ptr<const BuiltLists> BuildLists(const SaverSettings& settings, const ShowFiles& files,
                                             const String& settingsFolder, LibraryIndex* index = nullptr,
                                             std::vector<IndexFolder> previous = {});
// The lists as the index says the slide list is, without a scan; the music list is read.
std::shared_ptr<const BuiltLists> ListsFromIndex(SlidePaths slides, const SaverSettings& settings,
                                                 const ShowFiles& files, const String& settingsFolder);

class ShowLists {
 public:
  // BuildLists, then Use.
  void Build(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder);
  // The show walks lists built before (by another monitor's show) in its own order.
  void Use(std::shared_ptr<const BuiltLists> built, const SaverSettings& settings);
  // The lists as built, before this show's shuffles; null before Build or Use.
  const std::shared_ptr<const BuiltLists>& Built() const { return built_; }
  // A new slide list (a check of the folders found a difference) takes effect where the show's
  // order allows: in turn at once, going on after the file last chosen (by its path; where it is
  // gone, at the same position); from the shuffled table with the next pass, shuffled then; in
  // plain random order at once. The music list stays as it was.
  void Replace(std::shared_ptr<const BuiltLists> built, Random& random);
  // The orders drawn once at the show's start: the shuffled slide table and the shuffled music.
  void Shuffle(Random& random);
  // In turn, a further monitor (`index` of `count`) starts its share of the list further on:
  // that far after `from`, the entry the main show started with.
  void StartAt(int index, int count, int32_t from = 0);

  // Where the show's own order stands, for the next show (show_position.h): in turn the next
  // entry, with the shuffled table the rest of its pass; nothing in plain random order.
  std::optional<ShowPosition> Position() const;
  // Goes on from a position a show of the same order left (called after Shuffle): in turn with the
  // entry it names, found by its path (where the path is gone, at the same place); with the shuffled
  // table, the rest of the pass in its order comes first, without the entries that are gone (the
  // others, and pictures new to the list, come in the next pass). False, and nothing changed, for a
  // position of another order.
  bool GoOnFrom(const ShowPosition& position);
  // The entry the show started with in turn (0 unless it went on from a position).
  int32_t StartedFrom() const { return startedFrom_; }

  // The next entry of the show's own order (plain random order draws it from `random`).
  QueueEntry ChooseNext(Random& random);
  // The next entry when no draw decides it: the next in turn or of the shuffled table, or in plain
  // random order a partner drawn before that did not pair.
  std::optional<QueueEntry> NextInTurn() const;

  // The partner was shown with the picture chosen last: the order moves past it too (false, and
  // nothing moves, when it is not the next entry any more).
  bool TakePartner(const PairPartner& partner, Random& random);
  // The music check of every picture change: the next file once the last one has ended.
  void AdvanceMusic(MediaPlayer* player, Random& random, const ShowFiles& files);
  // After the PC woke from sleep: the music plays on.
  void ResumeMusic(MediaPlayer* player);

  // The slide list in this show's order (tests and tools: a copy of every path).
  StringList SlideList() const;
  // The path at `position` of this show's order.
  String SlideAt(int32_t position) const;
  int32_t SlideCount() const { return slideCount_; }
  // The cursor's SlideIndex: the next entry in turn, or in plain random order the one drawn last.
  int32_t CursorIndex() const { return cursor_.SlideIndex; }
  const MusicState& Music() const { return music_; }
  // The folder that holds the list files, with its trailing backslash.
  const String& WorkFolder() const;

 private:
  // Takes the new list into the cursor's walk, in its own order.
  void TakeSlides();
  // Shuffles this show's order of the list.
  void ShuffleTable(Random& random);

  std::shared_ptr<const BuiltLists> built_;
  // The lists a Replace handed over, kept until the random table's next pass.
  std::shared_ptr<const BuiltLists> waiting_;
  // The partner of the entry at `position` (chosen last, or the next one), with fPairs on in a
  // fit placement.
  std::optional<PairPartner> PartnerAt(int32_t position) const;
  // The next entry of the order (the cursor moves on): its position, and its path in `path`. A
  // pass of the random table that ends takes up a list the check handed over meanwhile.
  int32_t Draw(Random& random, String* path);

  bool pairs_ = false;
  // Plain random order: the partner drawn with the entry chosen last, until it starts with it as
  // a pair; otherwise it is the next entry.
  std::optional<QueueEntry> drawnNext_;
  // This show's order of the shared list: the positions in it, shuffled; empty while the order is
  // the list's own. Every monitor's show shares the list and keeps only this table of its own.
  std::vector<int32_t> table_;
  int32_t slideCount_ = 0;
  uint64_t chosen_ = 0;  // entries chosen since Use
  int32_t startedFrom_ = 0;
  bool wentOn_ = false;  // GoOnFrom placed the cursor
  SlideCursor cursor_;
  MusicOptions musicOptions_;
  MusicState music_;
};

}  // namespace glimm
