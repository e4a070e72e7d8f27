#pragma once

// The background music: a list of files played one after another, looked after only when a new
// picture starts.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/random.h"
#include "core/text.h"

namespace glimm {

// The platform's media player as the music needs it. The device is chosen from the file; Open
// waits until the file is open. A closed player reports 0 for Position and Length. None of them
// throws: a command that fails (also Position and Length of a device that went away) says so in
// Error.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  virtual void SetFileName(const String& path) = 0;
  virtual void Open() = 0;
  virtual void Play() = 0;
  virtual void Close() = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Length() = 0;
  // Non-zero when the last command failed.
  virtual int32_t Error() = 0;
};

struct MusicState {
  std::vector<String> BgmList;
  int32_t TrackCount = 0;
  int32_t TrackIndex = 0;  // next file in list order; last random choice + 1 after a start
  int32_t MusicOpen = 0;   // a file was opened and not closed since
};

struct MusicOptions {
  bool fUseBGM = false;
  int32_t fBGMRandam = 0;   // exactly 1: a random file at each start
  int32_t fUseRandTbl = 0;  // with fBGMRandam non-zero: the list is shuffled once
};

// Loads the music list when the music is on (an empty list when `lines` is empty).
void PrepareMusicList(MusicState& music, const MusicOptions& options, const std::vector<String>& lines);

// At a picture change: when the last file has ended, starts the next (list order or random).
// Never throws and never shows a message; a missing file plays nothing this time.
void AdvanceMusic(MusicState& music, MediaPlayer& player, int32_t fBGMRandam, Random& random,
                  const std::function<bool(const String&)>& fileExists);

// After the PC woke from sleep: the file that was playing plays on; when its device went away
// (the player reports an error), the file is opened again and played from its start; a file that
// fails then is passed over at the next picture change, like one that fails to play. Never throws.
void ResumeMusic(MusicState& music, MediaPlayer& player);

}  // namespace glimm
