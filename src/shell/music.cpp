#include "shell/music.h"

namespace glimm {

void PrepareMusicList(MusicState& music, const MusicOptions& options, const std::vector<String>& lines) {
  music.TrackIndex = 0;
  music.TrackCount = 0;
  music.BgmList.clear();
  if (!options.fUseBGM) return;
  music.BgmList = lines;
  music.TrackCount = static_cast<int32_t>(music.BgmList.size());
}

namespace {

void StartNextTrack(MusicState& music, MediaPlayer& player, int32_t fBGMRandam, Random& random,
                    const std::function<bool(const String&)>& fileExists) {
  if (music.MusicOpen != 0 && player.Position() < player.Length()) return;  // still playing
  if (music.TrackCount <= 0) return;

  int32_t t = 0;
  if (fBGMRandam == 1) {
    t = random.Below(music.TrackCount);
    music.TrackIndex = t;
  } else {
    t = music.TrackIndex;
    if (t >= music.TrackCount || t < 0) t = music.TrackIndex = 0;
  }

  // The previous file has ended; the flag stays set, and a closed player reads as not playing.
  if (music.MusicOpen != 0) player.Close();
  const String& path = music.BgmList[static_cast<size_t>(t)];
  if (!fileExists(path)) return;

  player.SetFileName(path);
  ++music.TrackIndex;
  player.Open();
  if (player.Error() == 0) player.Play();
  // A file the device opens but refuses to play is treated as one it could not open: left
  // open, its position would stay below its length and hold every later file back.
  if (player.Error() != 0) {
    music.MusicOpen = 0;
    player.Close();
  } else {
    music.MusicOpen = 1;
  }
}

}  // namespace

void AdvanceMusic(MusicState& music, MediaPlayer& player, int32_t fBGMRandam, Random& random,
                  const std::function<bool(const String&)>& fileExists) {
  try {
    StartNextTrack(music, player, fBGMRandam, random, fileExists);
  } catch (...) {
    music.MusicOpen = 0;
  }
}

namespace {

void ReopenCurrentTrack(MusicState& music, MediaPlayer& player) {
  player.Close();
  const int32_t current = music.TrackIndex - 1;  // the index was moved past the file it opened
  music.MusicOpen = 0;
  if (current < 0 || current >= music.TrackCount) return;
  player.SetFileName(music.BgmList[static_cast<size_t>(current)]);
  player.Open();
  if (player.Error() == 0) player.Play();
  if (player.Error() != 0)
    player.Close();
  else
    music.MusicOpen = 1;
}

}  // namespace

void ResumeMusic(MusicState& music, MediaPlayer& player) {
  if (music.MusicOpen == 0) return;
  try {
    const int64_t position = player.Position();
    const int64_t length = player.Error() == 0 ? player.Length() : 0;
    if (player.Error() == 0) {
      if (position >= length) return;  // it ended: the next picture change starts the next file
      player.Play();
      if (player.Error() == 0) return;
    }
    ReopenCurrentTrack(music, player);
  } catch (...) {
    music.MusicOpen = 0;
  }
}

}  // namespace glimm
