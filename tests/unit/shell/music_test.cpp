#include "shell/music.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace glimm {
namespace {

// A player whose files play for a given number of "polls"; records every command.
class ScriptedPlayer : public MediaPlayer {
 public:
  std::vector<std::string> log;
  std::set<String> unplayable;
  std::set<String> refusedPlay;  // open, but the play command fails
  bool throwOnOpen = false;
  int64_t length = 3;
  int64_t position = 0;
  bool open = false;
  bool gone = false;  // the device went away (the PC slept): every query fails until reopened
  String file;

  void SetFileName(const String& path) override { file = path; }
  void Open() override {
    log.push_back("open " + StringToUtf8(file));
    if (throwOnOpen) throw std::runtime_error("device");
    error_ = unplayable.count(file) ? 263 : 0;
    open = error_ == 0;
    gone = false;
    position = 0;
  }
  void Play() override {
    log.push_back("play");
    if (refusedPlay.count(file)) error_ = 277;
  }
  void Close() override {
    log.push_back("close");
    open = false;
  }
  // As MCI's status: never thrown; a device that went away fails every query, a closed player
  // reads 0 and leaves the last error as it was.
  int64_t Position() override { return Status(position); }
  int64_t Length() override { return Status(length); }
  int32_t Error() override { return error_; }

 private:
  int64_t Status(int64_t value) {
    if (!open) return 0;
    error_ = gone ? 276 : 0;
    return gone ? 0 : value;
  }
  int32_t error_ = 0;
};

MusicState Music(std::vector<String> list) {
  MusicState m;
  PrepareMusicList(m, MusicOptions{true, 0, 0}, list);
  return m;
}

auto Exists(std::set<String> present) {
  return [present](const String& p) { return present.count(p) != 0; };
}

TEST(PrepareMusicList, OffOrMissingListGivesNoTracks) {
  MusicState m;
  m.TrackIndex = 5;
  PrepareMusicList(m, MusicOptions{false, 0, 0}, {u"a.mp3"});
  EXPECT_EQ(m.TrackCount, 0);
  EXPECT_EQ(m.TrackIndex, 0);
  PrepareMusicList(m, MusicOptions{true, 0, 0}, {});
  EXPECT_EQ(m.TrackCount, 0);
  PrepareMusicList(m, MusicOptions{true, 0, 0}, {u"a.mp3", u"b.wav"});
  EXPECT_EQ(m.TrackCount, 2);
}

TEST(AdvanceMusic, ListOrderPlaysEachFileToItsEndAndStartsOver) {
  MusicState m = Music({u"a.mp3", u"b.wav"});
  ScriptedPlayer player;
  Random random(1);
  auto exists = Exists({u"a.mp3", u"b.wav"});
  std::vector<std::string> started;
  for (int change = 0; change < 8; ++change) {
    size_t before = player.log.size();
    AdvanceMusic(m, player, 0, random, exists);
    for (size_t i = before; i < player.log.size(); ++i)
      if (player.log[i].rfind("open", 0) == 0) started.push_back(player.log[i]);
    player.position += 2;  // time passes between picture changes
  }
  // Length 3: a file is still playing at the next change (position 2) and ended at the one after.
  EXPECT_EQ(started, (std::vector<std::string>{"open a.mp3", "open b.wav", "open a.mp3", "open b.wav"}));
  EXPECT_EQ(m.MusicOpen, 1);
}

TEST(AdvanceMusic, AtMostOneStartPerPictureChangeForShortFiles) {
  MusicState m = Music({u"a.mp3", u"b.wav", u"c.mid"});
  ScriptedPlayer player;
  player.length = 0;  // ends at once
  Random random(1);
  auto exists = Exists({u"a.mp3", u"b.wav", u"c.mid"});
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.mp3", "play"}));
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.mp3", "play", "close", "open b.wav", "play"}));
}

TEST(AdvanceMusic, MissingSecondFileSilencesTheRestOfTheRun) {
  MusicState m = Music({u"a.mp3", u"b.mp3", u"c.mp3"});
  ScriptedPlayer player;
  player.length = 0;
  Random random(1);
  auto exists = Exists({u"a.mp3", u"c.mp3"});
  for (int i = 0; i < 5; ++i) AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.mp3", "play", "close", "close", "close", "close"}));
  EXPECT_EQ(m.TrackIndex, 1);
}

TEST(AdvanceMusic, UnplayableFileIsSkippedAtTheNextChange) {
  MusicState m = Music({u"bad.mp3", u"good.mp3"});
  ScriptedPlayer player;
  player.unplayable = {u"bad.mp3"};
  Random random(1);
  auto exists = Exists({u"bad.mp3", u"good.mp3"});
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(m.MusicOpen, 0);
  EXPECT_EQ(m.TrackIndex, 1);
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open bad.mp3", "close", "open good.mp3", "play"}));
  EXPECT_EQ(m.MusicOpen, 1);
}

TEST(AdvanceMusic, FileThatOpensButWillNotPlayCountsAsFailedOpen) {
  MusicState m = Music({u"mute.wma", u"good.mp3"});
  ScriptedPlayer player;
  player.refusedPlay = {u"mute.wma"};
  player.length = 100;  // a held-open file would seem to play through many picture changes
  Random random(1);
  auto exists = Exists({u"mute.wma", u"good.mp3"});
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(m.MusicOpen, 0);
  EXPECT_FALSE(player.open);
  EXPECT_EQ(m.TrackIndex, 1);
  AdvanceMusic(m, player, 0, random, exists);
  EXPECT_EQ(player.log,
            (std::vector<std::string>{"open mute.wma", "play", "close", "open good.mp3", "play"}));
  EXPECT_EQ(m.MusicOpen, 1);
}

TEST(AdvanceMusic, ExceptionsAreSwallowedAndClearTheOpenFlag) {
  MusicState m = Music({u"a.mp3"});
  m.MusicOpen = 1;
  ScriptedPlayer player;
  player.throwOnOpen = true;
  Random random(1);
  EXPECT_NO_THROW(AdvanceMusic(m, player, 0, random, Exists({u"a.mp3"})));
  EXPECT_EQ(m.MusicOpen, 0);
  auto throwingExists = [](const String&) -> bool { throw std::runtime_error("network"); };
  EXPECT_NO_THROW(AdvanceMusic(m, player, 0, random, throwingExists));
}

TEST(AdvanceMusic, RandomChoiceCanRepeatAndRecordsTheChoice) {
  MusicState m = Music({u"a", u"b", u"c"});
  ScriptedPlayer player;
  player.length = 0;
  Random random(12);
  std::multiset<std::string> opened;
  std::vector<std::string> order;
  for (int i = 0; i < 60; ++i) {
    size_t before = player.log.size();
    AdvanceMusic(m, player, 1, random, Exists({u"a", u"b", u"c"}));
    for (size_t k = before; k < player.log.size(); ++k)
      if (player.log[k].rfind("open", 0) == 0) order.push_back(player.log[k]);
    ASSERT_GE(m.TrackIndex, 1);
    EXPECT_EQ("open " + StringToUtf8(m.BgmList[static_cast<size_t>(m.TrackIndex - 1)]), order.back());
  }
  EXPECT_EQ(order.size(), 60u);
  std::set<std::string> distinct(order.begin(), order.end());
  EXPECT_EQ(distinct.size(), 3u);
  bool repeated = false;
  for (size_t i = 1; i < order.size(); ++i) repeated |= order[i] == order[i - 1];
  EXPECT_TRUE(repeated);
}

TEST(AdvanceMusic, NoTracksDoesNothing) {
  MusicState m = Music({});
  ScriptedPlayer player;
  Random random(1);
  AdvanceMusic(m, player, 0, random, Exists({}));
  AdvanceMusic(m, player, 1, random, Exists({}));
  EXPECT_TRUE(player.log.empty());
}

TEST(ResumeMusic, AfterAWakeTheFilePlaysOnIsOpenedAgainOrIsPassedOver) {
  struct Case {
    const char* name;
    bool gone;
    int64_t position;
    bool unplayableNow;
    std::vector<std::string> commands;  // what the wake asks of the player
    int32_t musicOpen;
    const char* nextChange;  // what the next picture change opens ("" nothing)
  } cases[] = {
      {"plays on", false, 1, false, {"play"}, 1, ""},
      {"ended while asleep", false, 3, false, {}, 1, "open b.wav"},
      {"device gone: opened again", true, 1, false, {"close", "open a.mp3", "play"}, 1, ""},
      {"device gone, file fails now", true, 1, true, {"close", "open a.mp3", "close"}, 0, "open b.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MusicState m = Music({u"a.mp3", u"b.wav"});
    ScriptedPlayer player;
    Random random(1);
    auto exists = Exists({u"a.mp3", u"b.wav"});
    AdvanceMusic(m, player, 0, random, exists);  // a.mp3 plays
    player.position = c.position;
    player.gone = c.gone;
    if (c.unplayableNow) player.unplayable.insert(u"a.mp3");
    const size_t before = player.log.size();
    ResumeMusic(m, player);
    EXPECT_EQ(std::vector<std::string>(player.log.begin() + static_cast<ptrdiff_t>(before), player.log.end()),
              c.commands);
    EXPECT_EQ(m.MusicOpen, c.musicOpen);
    const size_t resumed = player.log.size();
    AdvanceMusic(m, player, 0, random, exists);
    std::string opened;
    for (size_t i = resumed; i < player.log.size(); ++i)
      if (player.log[i].rfind("open", 0) == 0) opened = player.log[i];
    EXPECT_EQ(opened, c.nextChange);
  }
}

TEST(ResumeMusic, NothingOpenNothingAsked) {
  MusicState m = Music({u"a.mp3"});
  ScriptedPlayer player;
  ResumeMusic(m, player);
  EXPECT_TRUE(player.log.empty());
}

}  // namespace
}  // namespace glimm
