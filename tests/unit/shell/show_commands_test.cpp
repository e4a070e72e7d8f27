// The keys that steer a running show: next, previous and pause, the history they walk, and the
// exit rules they leave alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/exit_rules.h"
#include "shell/show_keys.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::FakeEffects;
using test::FakeFiles;
using test::FakeHost;
using test::FakeLoader;

const String kWork = u"C:\\work\\";

using test::PicturePath;

// A show over fakes with `count` pictures, each of its own width (100 + i), so that the picture
// on the screen tells which entry it is. Pictures are prepared inside the tick.
struct CommandShow : test::FakeShow {
  explicit CommandShow(int count) {
    settings.postion = 1;  // random placement: each picture start draws from the generator
    std::vector<String> lines;
    for (int i = 0; i < count; ++i) {
      AddPicture(PicturePath(i), Size{100 + i, 50});
      lines.push_back(PicturePath(i));
    }
    ListFiles(lines);
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(effects.log.begin(), effects.log.end(), entry));
  }
  int Beeps() const { return static_cast<int>(std::count(host.events.begin(), host.events.end(), "beep")); }
};

// A command, then the timer tick that lets the next command through.
void Press(Slideshow& show, ShowCommand command) {
  show.Command(command);
  show.SlideStep();
}

// The picture on the screen, as its entry number (from its width).
int Shown(const Slideshow& show) { return show.Picture().Width() - 100; }

TEST(ShowKeys, OnlyCharacterKeysEndTheShowAndNoneOfTheShowKeysDoes) {
  // What Windows sends for each key: WM_KEYDOWN with the virtual key, and WM_CHAR for a key that
  // produces a character (the exit rules' only way in).
  struct Key {
    const char* name;
    uint32_t virtualKey;
    bool character;
    ShowCommand command;
  } keys[] = {
      {"A", 0x41, true, ShowCommand::None},
      {"N", 0x4E, true, ShowCommand::None},
      {"P", 0x50, true, ShowCommand::None},
      {"7", 0x37, true, ShowCommand::None},
      {"Space", 0x20, true, ShowCommand::None},
      {"Esc", 0x1B, true, ShowCommand::None},
      {"Enter", 0x0D, true, ShowCommand::None},
      {"Backspace", 0x08, true, ShowCommand::None},
      {"Tab", 0x09, true, ShowCommand::None},
      {"comma", 0xBC, true, ShowCommand::None},
      {"numpad 6", 0x66, true, ShowCommand::None},
      {"Right", vk::Right, false, ShowCommand::Next},
      {"Left", vk::Left, false, ShowCommand::Previous},
      {"Pause", vk::Pause, false, ShowCommand::Pause},
      {"next track", vk::MediaNextTrack, false, ShowCommand::Next},
      {"previous track", vk::MediaPrevTrack, false, ShowCommand::Previous},
      {"play/pause", vk::MediaPlayPause, false, ShowCommand::Pause},
      {"Up", 0x26, false, ShowCommand::None},
      {"Down", 0x28, false, ShowCommand::None},
      {"Shift", 0x10, false, ShowCommand::None},
      {"F1", 0x70, false, ShowCommand::None},
  };
  for (int fKeyCheck : {0, 1}) {
    for (const Key& key : keys) {
      SCOPED_TRACE(std::string(key.name) + " fKeyCheck " + std::to_string(fKeyCheck));
      ExitRules rules(false, fKeyCheck != 0);
      EXPECT_EQ(CommandForKey(key.virtualKey, false), key.command);
      const bool ends = key.character && rules.OnCharacterKey();
      EXPECT_EQ(ends, key.character && fKeyCheck == 0);
      if (key.command != ShowCommand::None) {
        EXPECT_FALSE(ends);
      }
      // Nothing of a key reaches the mouse-move count: the eleventh move still ends the show.
      for (int i = 0; i < 10; ++i) EXPECT_FALSE(rules.OnMouseMove());
      EXPECT_TRUE(rules.OnMouseMove());
    }
  }
}

TEST(ShowKeys, AHeldPauseKeyTogglesOnceWhileTheArrowsRepeat) {
  struct Case {
    uint32_t virtualKey;
    ShowCommand repeated;
  } cases[] = {{vk::Right, ShowCommand::Next},
               {vk::Left, ShowCommand::Previous},
               {vk::MediaNextTrack, ShowCommand::Next},
               {vk::Pause, ShowCommand::None},
               {vk::MediaPlayPause, ShowCommand::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.virtualKey);
    EXPECT_EQ(CommandForKey(c.virtualKey, true), c.repeated);
  }
}

TEST(ShowKeys, MediaApplicationCommands) {
  EXPECT_EQ(CommandForAppCommand(appcommand::MediaNextTrack), ShowCommand::Next);
  EXPECT_EQ(CommandForAppCommand(appcommand::MediaPreviousTrack), ShowCommand::Previous);
  EXPECT_EQ(CommandForAppCommand(appcommand::MediaPlayPause), ShowCommand::Pause);
  EXPECT_EQ(CommandForAppCommand(13), ShowCommand::None);  // stop
  EXPECT_EQ(CommandForAppCommand(8), ShowCommand::None);   // volume mute
}

TEST(NextCommand, StartsTheFollowingPictureAsTheEndOfItsTimeWould) {
  // Plain random order and random placement: the entry and the position are drawn at tick 0.
  for (int pressAt : {1, 5, 30, 39}) {
    SCOPED_TRACE(pressAt);
    CommandShow a(8), b(8);
    a.settings.order = b.settings.order = 1;
    Slideshow timed = a.Make();
    Slideshow pressed = b.Make();
    timed.PrepareShow();
    pressed.PrepareShow();
    for (int i = 0; i < 40 + 1; ++i) timed.SlideStep();  // the first picture's time, then tick 0
    for (int i = 0; i < pressAt; ++i) pressed.SlideStep();
    pressed.Command(ShowCommand::Next);

    EXPECT_EQ(pressed.TickIndex(), 1);  // its step 0 ran at once
    EXPECT_EQ(pressed.CurrentPosition(), timed.CurrentPosition());
    EXPECT_EQ(pressed.ImageRect(), timed.ImageRect());
    EXPECT_EQ(pressed.EraseRect(), timed.EraseRect());
    EXPECT_EQ(b.Count("choose"), 2);
    EXPECT_EQ(b.random.Next(), a.random.Next());  // the same draws, in the same number
    // Its ticks count from the key: the timer starts again.
    EXPECT_EQ(std::count(b.host.events.begin(), b.host.events.end(), "timer 125"), 2);
  }
}

TEST(NextCommand, AHeldKeyCountsOncePerTick) {
  CommandShow s(6);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  show.Command(ShowCommand::Next);
  for (int i = 0; i < 5; ++i) show.Command(ShowCommand::Next, true);  // the key repeats
  EXPECT_EQ(Shown(show), 1);
  EXPECT_EQ(show.PendingCommands(), 0u);
  show.SlideStep();
  show.Command(ShowCommand::Next, true);
  EXPECT_EQ(Shown(show), 2);
}

// A held key that walks forward through the history shows each picture plainly, as the history
// does; the next new picture, when its time runs out, comes with its effect again.
TEST(NextCommand, AHeldKeyOntoAPictureOfTheHistoryLeavesTheNextNewPictureItsEffect) {
  CommandShow s(6);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  Press(show, ShowCommand::Next);
  Press(show, ShowCommand::Previous);
  ASSERT_EQ(Shown(show), 0);
  show.Command(ShowCommand::Next, true);  // held: onto picture 1 of the history
  ASSERT_EQ(Shown(show), 1);
  EXPECT_TRUE(show.StartedPlainly());
  for (int i = 0; i < 41 && Shown(show) == 1; ++i) show.SlideStep();
  ASSERT_EQ(Shown(show), 2);
  EXPECT_FALSE(show.StartedPlainly());
  EXPECT_NE(show.EffectType(), 0);
}

// Presses between two ticks (not a held key) are all carried out, one picture per tick.
TEST(NextCommand, PressesBetweenTwoTicksAreKeptAndCarriedOutOnePerTick) {
  CommandShow s(6);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  show.Command(ShowCommand::Next);
  show.Command(ShowCommand::Next);
  show.Command(ShowCommand::Previous);
  EXPECT_EQ(Shown(show), 1);
  EXPECT_EQ(show.PendingCommands(), 2u);
  show.SlideStep();
  EXPECT_EQ(Shown(show), 2);
  show.SlideStep();
  EXPECT_EQ(Shown(show), 1);
  EXPECT_EQ(show.PendingCommands(), 0u);
}

TEST(PreviousCommand, WalksBackPlainlyThenForwardThroughTheHistoryThenOnWithTheShow) {
  CommandShow s(8);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  std::vector<Rect> placed{show.ImageRect()};
  for (int i = 1; i <= 4; ++i) {
    Press(show, ShowCommand::Next);
    ASSERT_EQ(Shown(show), i);
    placed.push_back(show.ImageRect());
  }
  const int chosen = s.Count("choose");
  const Random before = s.random;

  for (int back : {3, 2, 1}) {
    SCOPED_TRACE(back);
    Press(show, ShowCommand::Previous);
    EXPECT_EQ(Shown(show), back);
    EXPECT_EQ(show.CurrentPosition(), back);
    EXPECT_EQ(show.ImageRect(), placed[static_cast<size_t>(back)]);  // where it stood
    EXPECT_EQ(show.EffectType(), 0);
    EXPECT_EQ(s.effects.log.back().rfind("step 1", 0), 0u);  // drawn on step 0, plainly
  }
  EXPECT_EQ(s.Count("plain"), 3);
  EXPECT_EQ(s.Count("choose"), chosen);
  EXPECT_TRUE(show.History().WalkedBack());

  // Forward: the history first, plainly, by key and by the time running out ...
  Press(show, ShowCommand::Next);
  EXPECT_EQ(Shown(show), 2);
  for (int i = 0; i < 40; ++i) show.SlideStep();
  EXPECT_EQ(Shown(show), 3);
  EXPECT_EQ(show.ImageRect(), placed[3]);
  Press(show, ShowCommand::Next);
  EXPECT_EQ(Shown(show), 4);
  EXPECT_EQ(s.Count("choose"), chosen);
  Random untouched = before;
  EXPECT_EQ(Random(s.random).Next(), untouched.Next());  // no draw while in the history

  // ... then the show's own next entry, with its draws.
  Press(show, ShowCommand::Next);
  EXPECT_EQ(Shown(show), 5);
  EXPECT_EQ(s.Count("choose"), chosen + 1);
  EXPECT_FALSE(show.History().WalkedBack());
}

TEST(PreviousCommand, TheOldestPictureKeptBeepsAndStays) {
  CommandShow s(3);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  Press(show, ShowCommand::Next);
  Press(show, ShowCommand::Previous);
  ASSERT_EQ(Shown(show), 0);
  for (int i = 0; i < 5; ++i) show.SlideStep();
  const int tick = show.TickIndex();
  const size_t logged = s.effects.log.size();
  show.Command(ShowCommand::Previous);
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(Shown(show), 0);
  EXPECT_EQ(show.TickIndex(), tick);  // its time goes on
  EXPECT_EQ(s.effects.log.size(), logged);
}

TEST(PreviousCommand, TheHistoryKeepsTheLastHundredPictures) {
  CommandShow s(7);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  for (int i = 1; i < 130; ++i) Press(show, ShowCommand::Next);  // 130 pictures shown
  for (int i = 0; i < 99; ++i) Press(show, ShowCommand::Previous);
  EXPECT_EQ(s.Beeps(), 0);
  EXPECT_EQ(Shown(show), 30 % 7);  // the 31st picture: the oldest of the last hundred
  Press(show, ShowCommand::Previous);
  EXPECT_EQ(s.Beeps(), 1);
}

TEST(PreviousCommand, APictureThatNoLongerLoadsIsSkipped) {
  CommandShow s(6);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  for (int i = 1; i <= 4; ++i) Press(show, ShowCommand::Next);
  s.loader.sizes.erase(PicturePath(3));  // replaced by something that does not decode
  s.loader.sizes.erase(PicturePath(2));

  show.Command(ShowCommand::Previous);
  // Entries 3 and 2 fail, one tick each, while the screen keeps entry 4.
  EXPECT_EQ(Shown(show), 4);
  show.SlideStep();
  show.SlideStep();
  EXPECT_EQ(Shown(show), 1);
  EXPECT_EQ(s.Beeps(), 0);

  // Forward again, the missing ones are passed over as well.
  for (int i = 0; i < 4 && Shown(show) != 4; ++i) Press(show, ShowCommand::Next);
  EXPECT_EQ(Shown(show), 4);
  EXPECT_EQ(s.Count("choose"), 5);
}

// Walked back, a Right over pictures of the history that no longer load moves on to the next one
// that does, a tick for each that failed; a second Right pressed meanwhile moves one further.
TEST(PreviousCommand, ARightOverPicturesOfTheHistoryThatNoLongerLoadPassesOverThem) {
  CommandShow s(6);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  for (int i = 1; i <= 4; ++i) Press(show, ShowCommand::Next);
  for (int i = 0; i < 3; ++i) Press(show, ShowCommand::Previous);
  ASSERT_EQ(Shown(show), 1);
  s.loader.sizes.erase(PicturePath(2));
  s.loader.sizes.erase(PicturePath(3));

  show.Command(ShowCommand::Next);
  show.Command(ShowCommand::Next);
  show.SlideStep();
  EXPECT_EQ(Shown(show), 1);  // the screen keeps entry 1 while 2 and 3 fail
  show.SlideStep();
  EXPECT_EQ(Shown(show), 4);
  show.SlideStep();
  EXPECT_EQ(Shown(show), 5);
  EXPECT_EQ(show.CurrentPosition(), 5);
  EXPECT_EQ(show.PendingCommands(), 0u);
}

TEST(PreviousCommand, NoOlderPictureThatLoadsBeepsAndKeepsThePictureWithItsTime) {
  CommandShow s(4);
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  Press(show, ShowCommand::Next);
  Press(show, ShowCommand::Next);
  for (int i = 0; i < 10; ++i) show.SlideStep();
  const int tick = show.TickIndex();
  s.loader.sizes.erase(PicturePath(0));
  s.loader.sizes.erase(PicturePath(1));

  show.Command(ShowCommand::Previous);
  show.SlideStep();
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(Shown(show), 2);
  EXPECT_EQ(show.TickIndex(), tick);
  show.SlideStep();
  EXPECT_EQ(show.TickIndex(), tick + 1);
}

TEST(PauseCommand, StopsTheTickCounterUntilPausedAgain) {
  CommandShow s(4);
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 30; ++i) show.SlideStep();
  ASSERT_EQ(show.TickIndex(), 30);
  const size_t logged = s.effects.log.size();
  const size_t drawn = s.host.screen.log.size();

  show.Command(ShowCommand::Pause);
  EXPECT_TRUE(show.Paused());
  for (int i = 0; i < 500; ++i) show.SlideStep();
  EXPECT_EQ(show.TickIndex(), 30);
  EXPECT_EQ(Shown(show), 0);
  EXPECT_EQ(s.effects.log.size(), logged);
  EXPECT_EQ(s.host.screen.log.size(), drawn);

  show.Command(ShowCommand::Pause);
  EXPECT_FALSE(show.Paused());
  for (int i = 30; i < 40; ++i) show.SlideStep();  // the rest of its time
  EXPECT_EQ(Shown(show), 0);
  show.SlideStep();
  EXPECT_EQ(Shown(show), 1);
}

TEST(PauseCommand, TheRevealUnderWayEndsFirst) {
  CommandShow s(4);
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 5; ++i) show.SlideStep();
  show.Command(ShowCommand::Pause);
  for (int i = 0; i < 100; ++i) show.SlideStep();
  EXPECT_EQ(show.TickIndex(), s.effects.timing.EffectFrames + 1);
  EXPECT_EQ(s.effects.log.back().rfind("step 24 ", 0), 0u);
  EXPECT_EQ(Shown(show), 0);
}

TEST(PauseCommand, NextOrPreviousEndsTheHold) {
  struct Case {
    ShowCommand command;
    int shown;
  } cases[] = {{ShowCommand::Next, 2}, {ShowCommand::Previous, 0}};
  for (const Case& c : cases) {
    CommandShow s(4);
    Slideshow show = s.Make();
    show.PrepareShow();
    show.SlideStep();
    Press(show, ShowCommand::Next);
    Press(show, ShowCommand::Pause);
    Press(show, c.command);
    EXPECT_FALSE(show.Paused());
    EXPECT_EQ(Shown(show), c.shown);
    const int tick = show.TickIndex();
    show.SlideStep();
    EXPECT_EQ(show.TickIndex(), tick + 1);
  }
}

TEST(Resume, AfterSleepThePictureKeepsItsTimeCountedFromNow) {
  CommandShow s(4);
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 10; ++i) show.SlideStep();
  const auto timers = [&] { return std::count(s.host.events.begin(), s.host.events.end(), "timer 125"); };
  const auto startedTimers = timers();
  const size_t logged = s.effects.log.size();
  show.Resume();
  EXPECT_EQ(timers(), startedTimers + 1);  // the period starts again: no tick is owed
  EXPECT_EQ(show.TickIndex(), 10);
  EXPECT_EQ(s.effects.log.size(), logged);  // nothing drawn by the wake itself
  show.SlideStep();
  EXPECT_EQ(show.TickIndex(), 11);
  EXPECT_EQ(Shown(show), 0);
}

// The screen changes size under a running show (a resolution change, a monitor that came or
// went): the picture on the screen is laid out again at once, plainly, and keeps its time; the
// show goes on with the picture that would have come.
TEST(Reshape, ThePictureIsLaidOutAgainForTheNewSizeAndTheShowGoesOn) {
  for (int at : {5, 30}) {  // in the reveal, and after it
    SCOPED_TRACE(at);
    CommandShow a(6), b(6);
    a.settings.postion = b.settings.postion = 2;  // fit
    Slideshow changed = a.Make();
    Slideshow same = b.Make();
    changed.PrepareShow();
    same.PrepareShow();
    for (int i = 0; i < at; ++i) {
      changed.SlideStep();
      same.SlideStep();
    }
    const int32_t position = changed.CurrentPosition();
    changed.Reshape(ShowScreen{Size{800, 600}, nullptr});
    changed.SlideStep();
    same.SlideStep();
    EXPECT_EQ(changed.CurrentPosition(), position);
    // Fitted to 800 x 600 (a picture of 100+i by 50 fills the width), centred, drawn plainly.
    EXPECT_EQ(changed.ImageRect().Width(), 800);
    EXPECT_EQ(changed.ImageRect().top, (600 - changed.ImageRect().Height()) / 2);
    EXPECT_EQ(changed.EraseRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(changed.EffectType(), 0);
    EXPECT_EQ(a.effects.log.back().rfind("step 0 ", 0), 0u);
    EXPECT_EQ(changed.TickIndex(), same.TickIndex());  // its time goes on
    // The rest of the show is the one that would have come, with the same draws.
    for (int i = 0; i < 40 * 3; ++i) {
      changed.SlideStep();
      same.SlideStep();
      ASSERT_EQ(changed.CurrentPosition(), same.CurrentPosition()) << i;
      ASSERT_EQ(changed.TickIndex(), same.TickIndex()) << i;
    }
    EXPECT_EQ(Random(a.random).Next(), Random(b.random).Next());
    EXPECT_LE(changed.ImageRect().right - changed.ImageRect().left, 800);
  }
}

TEST(Reshape, NothingChangedForThisShowLeavesItUntouched) {
  CommandShow s(4);
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 10; ++i) show.SlideStep();
  const size_t logged = s.effects.log.size();
  const uint64_t starts = show.PictureStarts();
  show.Reshape(ShowScreen{Size{1366, 728}, nullptr});  // another monitor came or went
  show.SlideStep();
  EXPECT_EQ(show.PictureStarts(), starts);
  EXPECT_EQ(show.TickIndex(), 11);
  EXPECT_EQ(s.effects.log.size(), logged + 1);  // one ordinary step
}

}  // namespace
}  // namespace glimm
