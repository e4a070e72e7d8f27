#pragma once

// The show's lists: the slide list built once per show (the files of ImgSlst1.lst, or the picture
// files in the folders of ImgSlst2.lst), the cursor that walks it in the show's own order, and the
// music list with the music's state. It chooses the next entry of the show's own order, knows it
// ahead when no draw from the generator decides it, and runs the music check of a picture change.
//
// Threads: the window's thread only.

#include <cstdint>
#include <optional>

#include "core/random.h"
#include "settings/saver_settings.h"
#include "shell/music.h"
#include "shell/picture_queue.h"
#include "shell/show_files.h"
#include "shell/slide_list.h"

namespace glimm {

class ShowLists {
 public:
  // Reads the lists from WorkFolder, or from `settingsFolder` when WorkFolder is empty (as the
  // settings store does when the key is missing).
  void Build(const SaverSettings& settings, const ShowFiles& files, const String& settingsFolder);
  // The orders drawn once at the show's start: the shuffled slide table and the shuffled music.
  void Shuffle(Random& random);
  // In turn, a further monitor (`index` of `count`) starts its share of the list further on.
  void StartAt(int index, int count);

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

  const StringList& SlideList() const { return slideList_; }
  int32_t SlideCount() const { return slideCount_; }
  // The cursor's SlideIndex: the next entry in turn, or in plain random order the one drawn last.
  int32_t CursorIndex() const { return cursor_.SlideIndex; }
  const MusicState& Music() const { return music_; }
  // The folder that holds the list files, with its trailing backslash.
  const String& WorkFolder() const { return workFolder_; }

 private:
  // The partner of the entry at `position` (chosen last, or the next one), with fPairs on in a
  // fit placement.
  std::optional<PairPartner> PartnerAt(int32_t position) const;

  bool pairs_ = false;
  // Plain random order: the partner drawn with the entry chosen last, until it starts with it as
  // a pair; otherwise it is the next entry.
  std::optional<QueueEntry> drawnNext_;
  StringList slideList_;
  int32_t slideCount_ = 0;
  SlideCursor cursor_;
  MusicOptions musicOptions_;
  MusicState music_;
  String workFolder_;
};

}  // namespace glimm
