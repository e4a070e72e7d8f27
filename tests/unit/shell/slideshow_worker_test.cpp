// The show with its pictures prepared on a worker thread: the ticks that wait, the early start of
// a picture whose entry is known, and frames identical to those of the show that prepares each
// picture inside its tick.

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/software_canvas.h"
#include "gated_loader.h"
#include "imgcont/img_container.h"
#include "shell/show_adapters.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::Factory;
using test::FakeEffects;
using test::FakeHost;
using test::Gate;

const String kWork = u"C:\\work\\";

std::vector<String> Paths(int count) {
  std::vector<String> paths;
  for (int i = 0; i < count; ++i) paths.push_back(u"C:\\p\\" + IntToString(i) + u".jpg");
  return paths;
}

// A show over fakes whose pictures a gated worker prepares.
struct WorkerShow : test::FakeShow {
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::map<String, Size> sizes;
  std::unique_ptr<WorkerPreparation> worker;

  WorkerShow(int pictures, int32_t order, int32_t fUseRandTbl) {
    settings.order = order;
    settings.fUseRandTbl = fUseRandTbl;
    for (const String& path : Paths(pictures)) {
      files.AddFile(path);
      // Widths 101, 102, ...: counted before the entry is made, so that no compiler's order of
      // evaluation changes them.
      const int width = 101 + static_cast<int>(sizes.size());
      sizes[path] = Size{width, 50};
    }
    ListFiles(Paths(pictures));
  }
  // The pictures come from the gated worker (or from the tools given); the fake loader is never
  // asked.
  Slideshow Make() { return Make(Factory(gate, sizes)); }
  Slideshow Make(PictureToolsFactory tools) {
    worker = std::make_unique<WorkerPreparation>(std::move(tools));
    return FakeShow::Make(worker.get());
  }
  size_t Loads() {
    std::lock_guard<std::mutex> lock(gate->mutex);
    return gate->loads.size();
  }
};

TEST(WorkerShow, TicksReturnAtOnceUntilThePictureIsReady) {
  WorkerShow s(5, 1, 0);  // plain random order: the entry is drawn on tick 0
  s.gate->Close();
  Slideshow show = s.Make();
  show.PrepareShow();
  for (int i = 0; i < 4; ++i) {
    show.SlideStep();
    EXPECT_TRUE(show.Waiting());
    EXPECT_TRUE(show.StepReady());
    EXPECT_EQ(show.TickIndex(), 0);
  }
  // One entry drawn and requested; no effect chosen, nothing drawn while waiting.
  s.gate->WaitEntered(1);
  EXPECT_EQ(s.Loads(), 1u);
  EXPECT_TRUE(s.effects.log.empty());
  EXPECT_TRUE(s.host.screen.log.empty());

  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(s.effects.log.size(), 2u);
  EXPECT_EQ(s.effects.log[0], "choose");
  EXPECT_EQ(s.effects.log[1].rfind("step 0 ", 0), 0u);
  EXPECT_EQ(show.TickIndex(), 1);
  // In plain random order the cursor holds the entry drawn last: the one now shown.
  EXPECT_EQ(show.CurrentPosition(), show.Lists().CursorIndex());
  EXPECT_EQ(s.Loads(), 1u);  // plain random order: nothing is prepared ahead
}

// A fixed start tone is made on the worker with the picture. When that fails, the window's
// thread hears of it as if the tone had been made inside the tick: the image container's box for
// memory that cannot be obtained, and anything thrown, from the tick.
TEST(WorkerShow, FailuresOfTheWorkerReachTheWindowsThread) {
  for (auto failure :
       {test::FailingTools::Failure::ToneOutOfMemory, test::FailingTools::Failure::ToneThrows}) {
    WorkerShow s(3, 0, 0);
    s.settings.StartImage = 2;
    const std::map<String, Size> sizes = s.sizes;
    Slideshow show =
        s.Make([failure, sizes] { return std::make_unique<test::FailingTools>(failure, sizes); });
    show.PrepareShow();
    bool thrown = false;
    for (int tick = 0; tick < 200 && !thrown && s.effects.log.empty(); ++tick) {
      try {
        show.SlideStep();
      } catch (const std::length_error&) {
        thrown = true;
      }
      if (show.Waiting()) s.worker->WaitIdle();
    }
    if (failure == test::FailingTools::Failure::ToneThrows) {
      EXPECT_TRUE(thrown);
      EXPECT_TRUE(s.effects.log.empty());  // the picture did not start
    } else {
      EXPECT_FALSE(thrown);
      EXPECT_EQ(
          std::count(s.host.events.begin(), s.host.events.end(), "error Error!! メモリが確保出来ません!!"),
          1);
      ASSERT_FALSE(s.effects.log.empty());  // and the picture started as usual
      EXPECT_EQ(s.effects.log[0], "choose");
    }
  }
}

TEST(WorkerShow, KnownNextEntryIsPreparedFromThePicturesFirstTick) {
  struct Case {
    int32_t order, fUseRandTbl;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE("order " + std::to_string(c.order));
    WorkerShow s(3, c.order, c.fUseRandTbl);
    s.gate->Close();
    Slideshow show = s.Make();
    show.PrepareShow();
    const StringList list = show.Lists().SlideList();
    show.SlideStep();  // tick 0 waits for the first picture, held at the gate
    ASSERT_TRUE(show.Waiting());
    s.gate->Open();
    s.worker->WaitIdle();
    for (int tick = 0; tick < s.effects.timing.TicksPerImage; ++tick) {
      show.SlideStep();
      ASSERT_FALSE(show.Waiting());
      s.worker->WaitIdle();
      // The second picture is prepared while the first one's reveal runs, from its tick 0.
      EXPECT_EQ(s.Loads(), 2u) << tick;
    }
    std::lock_guard<std::mutex> lock(s.gate->mutex);
    EXPECT_EQ(s.gate->loads, (std::vector<String>{list[0], list[1]}));
    EXPECT_EQ(show.TickIndex(), 0);
  }
  // The next picture then starts without a waiting tick.
  WorkerShow s(3, 0, 0);
  s.gate->Close();
  Slideshow show = s.Make();
  show.PrepareShow();
  show.SlideStep();
  ASSERT_TRUE(show.Waiting());
  s.gate->Open();
  s.worker->WaitIdle();
  for (int tick = 0; tick <= s.effects.timing.TicksPerImage; ++tick) {
    show.SlideStep();
    s.worker->WaitIdle();
  }
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.TickIndex(), 1);
}

// Runs ticks (or the command, then ticks) until a picture has started.
void UntilStarted(Slideshow& show, WorkerShow& s, ShowCommand command = ShowCommand::None) {
  show.SlideStep();
  if (command != ShowCommand::None) show.Command(command);
  while (show.Waiting()) {
    s.worker->WaitIdle();
    show.SlideStep();
  }
}

TEST(WorkerShow, NextAfterTheRevealTakesThePicturePreparedAhead) {
  WorkerShow s(4, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  while (show.TickIndex() <= s.effects.timing.EffectFrames) show.SlideStep();
  s.worker->WaitIdle();  // the second picture is prepared
  ASSERT_EQ(s.Loads(), 2u);

  show.Command(ShowCommand::Next);
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.TickIndex(), 1);
  s.worker->WaitIdle();
  // Nothing decoded again; the third picture is on its way already.
  std::lock_guard<std::mutex> lock(s.gate->mutex);
  EXPECT_EQ(s.gate->loads, (std::vector<String>{Paths(4)[0], Paths(4)[1], Paths(4)[2]}));
}

// The picture before the current one is kept prepared: Left shows it at once, plainly, where it
// stood. The one before that is prepared meanwhile; a Left that comes before it is ready waits
// for it, keeping the picture on the screen, and Right goes forward to the picture kept after.
TEST(WorkerShow, PreviousShowsThePictureKeptBeforeAtOnceAndWaitsOnlyForAnOlderOne) {
  WorkerShow s(5, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  UntilStarted(show, s, ShowCommand::Next);
  UntilStarted(show, s, ShowCommand::Next);
  ASSERT_EQ(show.CurrentPosition(), 2);
  s.worker->WaitIdle();
  const size_t loads = s.Loads();

  s.gate->Close();
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.EffectType(), 0);
  // Drawn where it stood, over the place of the picture it replaces.
  const int x1 = (1366 - 102) / 2, x2 = (1366 - 103) / 2, y = (728 - 50) / 2;  // widths 102, 103
  EXPECT_EQ(s.effects.log.back(), "step 0 at " + std::to_string(x1) + " " + std::to_string(y) + " erase " +
                                      std::to_string(x2) + " " + std::to_string(y) + " " +
                                      std::to_string(x2 + 103) + " " + std::to_string(y + 50));

  // Picture 0 is being prepared (held at the gate): the next Left waits for it, and is kept.
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  show.SlideStep();
  EXPECT_TRUE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 0);

  // Right: picture 1 comes back from the queue's hands at once. Picture 2 was let go when the walk
  // went further back (three pictures in hand at most): it is prepared again meanwhile.
  show.Command(ShowCommand::Next);
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 1);
  s.worker->WaitIdle();
  show.SlideStep();
  show.Command(ShowCommand::Next);
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 2);
  s.worker->WaitIdle();
  std::lock_guard<std::mutex> lock(s.gate->mutex);
  const std::vector<String> paths = Paths(5);
  EXPECT_EQ(std::count(s.gate->loads.begin(), s.gate->loads.end(), paths[1]), 1);  // kept throughout
  // Pictures 0 and 2 once more, and picture 3, let go like picture 2, prepared again as the next.
  EXPECT_EQ(s.gate->loads.size(), loads + 3);
  EXPECT_LE(show.Queue().PicturesInHand(), 2);  // before and next; the current one is the tick's
}

// A key that comes while the picture of the key before is still being prepared is kept, and
// carried out in order once that picture is on the screen.
TEST(WorkerShow, AKeyWhileAPictureIsPreparedIsKeptAndCarriedOutInOrder) {
  WorkerShow s(5, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  UntilStarted(show, s, ShowCommand::Next);
  UntilStarted(show, s, ShowCommand::Next);
  s.worker->WaitIdle();
  show.SlideStep();
  show.Command(ShowCommand::Previous);  // picture 1, kept: at once
  ASSERT_EQ(show.CurrentPosition(), 1);
  s.gate->Close();  // picture 0 is held at the gate
  show.SlideStep();
  show.Command(ShowCommand::Previous);
  ASSERT_EQ(show.CurrentPosition(), 1);
  show.Command(ShowCommand::Next);  // while picture 0 is on its way
  EXPECT_EQ(show.PendingCommands(), 1u);
  show.SlideStep();
  EXPECT_EQ(show.CurrentPosition(), 1);
  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();  // picture 0 comes ...
  EXPECT_EQ(show.CurrentPosition(), 0);
  EXPECT_EQ(show.PendingCommands(), 1u);
  show.SlideStep();  // ... and on the next tick the kept Right takes the show forward again
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_EQ(show.PendingCommands(), 0u);
}

// A held key: its repeats never wait in line, it moves at most one picture per tick, and each
// picture it moves to comes at once (a reveal would show little but its black start).
TEST(WorkerShow, AHeldKeyMovesAtMostOncePerTickAndShowsEachPictureAtOnce) {
  WorkerShow s(8, 0, 0);
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  int32_t shown = show.CurrentPosition();
  for (int tick = 0; tick < 12; ++tick) {
    s.worker->WaitIdle();  // the next picture is ready, as after a picture's first tick
    show.SlideStep();
    const size_t logged = s.effects.log.size();
    for (int repeat = 0; repeat < 4; ++repeat) show.Command(ShowCommand::Next, true);
    EXPECT_EQ(show.PendingCommands(), 0u);
    EXPECT_EQ(show.CurrentPosition(), (shown + 1) % 8) << "tick " << tick;
    shown = show.CurrentPosition();
    ASSERT_GT(s.effects.log.size(), logged);
    EXPECT_EQ(
        std::count(s.effects.log.begin() + static_cast<ptrdiff_t>(logged), s.effects.log.end(), "plain"), 1);
  }
}

// The screen changes while the worker holds the pictures: the one on the screen stays until it
// is prepared again for the new size, then comes plainly with the tick it had reached, and the
// next picture, prepared ahead for the old size, is prepared again.
TEST(WorkerShow, AChangedScreenPreparesTheShownAndTheNextPictureAgain) {
  WorkerShow s(4, 0, 0);
  s.settings.postion = 2;  // fit
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  for (int i = 0; i < 9; ++i) show.SlideStep();
  s.worker->WaitIdle();  // the next picture is ready, for 1366 x 728
  ASSERT_EQ(show.TickIndex(), 10);
  s.gate->Close();
  show.Reshape(ShowScreen{Size{800, 600}, nullptr});
  show.SlideStep();
  EXPECT_TRUE(show.Waiting());
  EXPECT_NEAR(show.Picture().Width(), 1366,
              3);  // the old one stays until the new one is ready (whole percents)
  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_EQ(show.CurrentPosition(), 0);
  EXPECT_NEAR(show.Picture().Width(), 800, 3);
  EXPECT_EQ(show.EffectType(), 0);
  EXPECT_EQ(show.TickIndex(), 11);
  while (show.TickIndex() != 0) show.SlideStep();
  s.worker->WaitIdle();
  UntilStarted(show, s);
  EXPECT_EQ(show.CurrentPosition(), 1);
  EXPECT_NEAR(show.Picture().Width(), 800, 3);
  EXPECT_NE(show.EffectType(), 0);
}

// The screen changes and the picture prepared for it takes a while: the very next tick draws the
// picture the show holds, stretched to the new layout and centred on a black screen, and nothing
// more until the one prepared anew replaces it. So it goes while a picture stands, in its reveal,
// while it waits for the next picture, and while paused.
TEST(WorkerShow, AChangedScreenShowsThePictureStretchedAtOnceUntilItIsPreparedAgain) {
  struct Case {
    const char* name;
    int ticks;  // after the first picture started
    bool paused;
    int32_t sharpPosition;  // the picture that comes once prepared
  } cases[] = {
      {"in the reveal", 10, false, 0},
      {"after the reveal", 30, false, 0},
      {"paused", 10, true, 0},
      {"waiting for the next picture", 39, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerShow s(4, 0, 0);
    s.settings.postion = 2;  // fit: 101 x 50 at 1352% is 1365 x 676 on 1366 x 728
    Slideshow show = s.Make();
    show.PrepareShow();
    UntilStarted(show, s);
    for (int i = 1; i < c.ticks; ++i) show.SlideStep();
    if (c.paused) show.Command(ShowCommand::Pause);
    s.worker->WaitIdle();
    s.gate->Close();
    if (c.sharpPosition == 1) {
      // Picture 1 was prepared for the old size; prepared anew, it waits at the gate.
      show.SlideStep();
      ASSERT_EQ(show.TickIndex(), 0);
    }
    ASSERT_EQ(show.Picture().Width(), 1365);
    s.host.screen.log.clear();

    show.Reshape(ShowScreen{Size{800, 600}, nullptr});
    EXPECT_TRUE(s.host.screen.log.empty());  // the window's own paint blanks it first
    show.SlideStep();
    EXPECT_TRUE(show.Waiting());
    // 1365 x 676 fitted into 800 x 600: 800 x 396, centred.
    EXPECT_EQ(s.host.screen.log, (std::vector<std::string>{"fill", "draw 0 102"}));
    EXPECT_EQ(show.ImageRect(), (Rect{0, 102, 800, 498}));
    show.SlideStep();
    EXPECT_EQ(s.host.screen.log.size(), 2u);

    s.gate->Open();
    s.worker->WaitIdle();
    const size_t logged = s.effects.log.size();
    show.SlideStep();
    EXPECT_FALSE(show.Waiting());
    EXPECT_EQ(show.CurrentPosition(), c.sharpPosition);
    EXPECT_NEAR(show.Picture().Width(), 800, 3);
    EXPECT_TRUE(std::any_of(s.effects.log.begin() + static_cast<ptrdiff_t>(logged), s.effects.log.end(),
                            [](const std::string& entry) { return entry.rfind("step 0 ", 0) == 0; }));
  }
}

// A new colour profile alone leaves the window as it is: the picture stays on the screen,
// untouched, until the one prepared for the profile replaces it.
TEST(WorkerShow, ANewColourProfileAloneDrawsNothingUntilThePictureIsPreparedAgain) {
  WorkerShow s(4, 0, 0);
  s.settings.postion = 2;
  Slideshow show = s.Make();
  show.PrepareShow();
  UntilStarted(show, s);
  for (int i = 1; i < 10; ++i) show.SlideStep();
  s.worker->WaitIdle();
  s.gate->Close();
  s.host.screen.log.clear();
  auto profile = std::make_shared<DisplayColour>();
  profile->profile = {1, 2, 3};
  show.Reshape(ShowScreen{Size{1366, 728}, profile});
  show.SlideStep();
  EXPECT_TRUE(show.Waiting());
  EXPECT_TRUE(s.host.screen.log.empty());
  s.gate->Open();
  s.worker->WaitIdle();
  show.SlideStep();
  EXPECT_FALSE(show.Waiting());
  EXPECT_EQ(show.CurrentPosition(), 0);
}

// Every picture change runs the music check, also one that shows a picture of the history again.
TEST(WorkerShow, EveryPictureChangeRunsTheMusicCheck) {
  // A player whose file has always just ended: every check opens the next track.
  class EndedPlayer : public MediaPlayer {
   public:
    int opens = 0;
    void SetFileName(const String&) override {}
    void Open() override { ++opens; }
    void Play() override {}
    void Close() override {}
    int64_t Position() override { return 1; }
    int64_t Length() override { return 1; }
    int32_t Error() override { return 0; }
  };
  WorkerShow s(5, 0, 0);
  s.settings.fUseBGM = 1;
  s.files.AddFile(u"C:\\m\\a.wav");
  s.files.SetLines(kWork + u"ImgSlst3.lst", {u"C:\\m\\a.wav"});
  EndedPlayer player;
  s.worker = std::make_unique<WorkerPreparation>(Factory(s.gate, s.sizes));
  SlideshowParts parts = s.Parts(s.worker.get());
  parts.player = &player;
  Slideshow show(s.settings, std::move(parts));
  show.PrepareShow();
  UntilStarted(show, s);
  int changes = 1;
  for (ShowCommand command :
       {ShowCommand::Next, ShowCommand::Next, ShowCommand::Previous, ShowCommand::Previous, ShowCommand::Next,
        ShowCommand::Next, ShowCommand::Next}) {
    s.worker->WaitIdle();
    const int32_t before = show.CurrentPosition();
    UntilStarted(show, s, command);
    changes += show.CurrentPosition() != before;
  }
  EXPECT_EQ(changes, 8);
  EXPECT_EQ(player.opens, changes);
}

// ---- Frames: the inline and the worker preparation give the same show ----

// Pictures drawn from their path: sizes, formats and pixels differ from picture to picture. Safe
// to call from any thread.
class PatternLoader : public SlideLoader {
 public:
  explicit PatternLoader(bool slow) : slow_(slow) {}
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    if (slow_) std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (path.find(u"broken") != String::npos) return false;
    const uint32_t seed = static_cast<uint32_t>(std::hash<String>{}(path));
    const int width = 40 + static_cast<int>(seed % 500), height = 30 + static_cast<int>((seed >> 9) % 300);
    const bool palette = (seed >> 20) % 4 == 0;
    if (!target.Create(width, height, palette ? PixelFormat::Bits8 : PixelFormat::Bits24)) return false;
    if (palette) {
      std::vector<PaletteEntry> entries(256);
      for (int i = 0; i < 256; ++i)
        entries[static_cast<size_t>(i)] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                                       static_cast<uint8_t>(i * 7), 0};
      target.SetPalette(entries);
    }
    const int bytes = palette ? 1 : 3;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width * bytes; ++x)
        target.ScanLine(y)[x] = static_cast<uint8_t>((x * 13 + y * 7 + seed) ^ (x * y));
    last_ = PictureInfo{width, height, palette ? 8 : 24};
    return true;
  }
  PictureInfo LastPicture() override { return last_; }

 private:
  bool slow_;
  PictureInfo last_;
};

class PatternTools : public PictureTools {
 public:
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    return images_.ToneConvert(target, source, kind);
  }

 private:
  PatternLoader loader_{true};
  ImgContainer images_;
};

class FrameHost : public SlideshowHost {
 public:
  explicit FrameHost(Size size) : size_(size) {
    frame.Create(size.width, size.height, PixelFormat::Bits32);
    canvas = std::make_unique<SoftwareCanvas>(frame);
  }
  Rect LayoutArea() override { return Rect{0, 0, size_.width, size_.height}; }
  int ScreenBits() override { return 32; }
  void ShowPointer(bool) override {}
  void ShowWarning(const String&, const String&) override {}
  void ShowError(const String&, const String&) override {}
  void StartTimer(int32_t) override {}
  Canvas& Screen() override { return *canvas; }
  LocalTime Now() override { return LocalTime{2024, 5, 1, 13, 45, 7}; }
  int64_t SecondsSinceEpoch() override { return seconds; }
  void Beep() override {}

  Bitmap frame;
  std::unique_ptr<SoftwareCanvas> canvas;
  int64_t seconds = 1;

 private:
  Size size_;
};

struct TickRecord {
  uint64_t frameHash = 0;
  int32_t position = 0;
  int effect = 0;
  String infoText;
  bool operator==(const TickRecord&) const = default;
};

uint64_t HashFrame(const Bitmap& frame) {
  uint64_t h = 1469598103934665603ull;
  const uint8_t* bytes = frame.Bits();
  for (size_t i = 0; i < frame.ByteSize(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Runs `ticks` ticks of a show and records each; with the worker, ticks that only wait for a
// picture are not counted (they draw nothing and draw nothing from the generator).
std::vector<TickRecord> RunShow(const SaverSettings& settings, const std::vector<String>& list, int64_t seed,
                                bool worker, int ticks) {
  FrameHost host(Size{320, 200});
  host.seconds = seed;
  Random random;
  ImgContainer images;
  EngineEffects effects(host.Screen(), random, images);
  PatternLoader inlineLoader(false);
  test::FakeShow fakes;  // the list and its files
  for (const String& path : list)
    if (path.find(u"missing") == String::npos) fakes.files.AddFile(path);
  fakes.ListFiles(list);
  std::unique_ptr<WorkerPreparation> preparation;
  if (worker)
    preparation = std::make_unique<WorkerPreparation>([] { return std::make_unique<PatternTools>(); });
  SlideshowParts parts = fakes.Parts(preparation.get());
  parts.host = &host;
  parts.loader = &inlineLoader;
  parts.effects = &effects;
  parts.random = &random;
  Slideshow show(settings, std::move(parts));
  show.PrepareShow();

  std::vector<TickRecord> records;
  int waits = 0;
  while (static_cast<int>(records.size()) < ticks) {
    show.SlideStep();
    if (show.Waiting()) {
      EXPECT_TRUE(worker);
      if (++waits > 100000) break;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      continue;
    }
    records.push_back(
        TickRecord{HashFrame(host.frame), show.CurrentPosition(), show.EffectType(), show.InfoText()});
  }
  if (worker) {
    EXPECT_GT(waits, 0);  // the worker path really waited
  }
  return records;
}

TEST(WorkerShow, FramesAreThoseOfTheShowThatPreparesInsideTheTick) {
  struct Case {
    const char* name;
    int32_t order, fUseRandTbl, postion, StartImage, fDispFname, DispPosistion, jikan;
  };
  const Case cases[] = {
      {"in turn, centre, gray, overlay below", 0, 0, 0, 1, 1, 0, 2},
      {"random table, random place, random tone, overlay in a corner", 1, 1, 1, 5, 1, 3, 2},
      {"plain random, fit, sepia", 1, 0, 2, 2, 0, 0, 2},
      {"plain random, fit when larger, random tone, overlay top right", 1, 0, 3, 5, 1, 2, 1},
      {"in turn, fit when larger, black, every tick a new picture", 0, 0, 3, 0, 1, 1, 0},
  };
  std::vector<String> list = Paths(7);
  list.insert(list.begin() + 2, u"C:\\p\\broken.jpg");
  list.insert(list.begin() + 5, u"C:\\p\\missing.jpg");
  for (const Case& c : cases) {
    for (int64_t seed : {1, 77, 1700000000}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      SaverSettings settings;
      settings.WorkFolder = u"C:\\work";
      settings.order = c.order;
      settings.fUseRandTbl = c.fUseRandTbl;
      settings.postion = c.postion;
      settings.StartImage = c.StartImage;
      settings.fDispFname = c.fDispFname;
      settings.DispPosistion = c.DispPosistion;
      settings.fDispSize = 1;
      settings.fNowTime = 1;
      settings.jikan = c.jikan;
      settings.speed = 250;
      settings.fUseBGM = 0;
      const int ticks = 60;
      const std::vector<TickRecord> inlined = RunShow(settings, list, seed, false, ticks);
      const std::vector<TickRecord> worker = RunShow(settings, list, seed, true, ticks);
      ASSERT_EQ(inlined.size(), worker.size());
      int pictures = 0, skips = 0;
      for (size_t i = 0; i < inlined.size(); ++i) {
        ASSERT_EQ(inlined[i], worker[i])
            << "tick " << i << " picture " << inlined[i].position << " / " << worker[i].position;
        pictures += i > 0 && inlined[i].position >= 0 && inlined[i].position != inlined[i - 1].position;
        skips += inlined[i].position < 0;
      }
      EXPECT_GT(pictures, 2);
      if (c.order == 0) {
        EXPECT_GT(skips, 0);
      }
    }
  }
}

// A random start tone is drawn at the picture's start, with its effect; the worker makes it ahead
// from a copy of the generator once nothing else will draw before that start. Each picture's step
// 0 then comes on its tick 0: with the worker done between the ticks, no tick waits and every
// picture lasts exactly its ticks, whatever effect the one before it had.
TEST(WorkerShow, ARandomStartToneLetsEveryPictureStartOnItsTickZero) {
  FrameHost host(Size{320, 200});
  host.seconds = 5;
  Random random;
  ImgContainer images;
  EngineEffects effects(host.Screen(), random, images);
  PatternLoader unused(false);
  test::FakeShow fakes;  // the list and its files
  const std::vector<String> list = Paths(6);
  for (const String& path : list) fakes.files.AddFile(path);
  fakes.ListFiles(list);
  WorkerPreparation preparation([] { return std::make_unique<PatternTools>(); });
  SaverSettings settings;
  settings.WorkFolder = u"C:\\work";
  settings.order = 0;
  settings.postion = 1;  // random place: the forecast draws the position first
  settings.StartImage = 5;
  settings.jikan = 1;
  settings.speed = 125;
  settings.fUseBGM = 0;
  SlideshowParts parts = fakes.Parts(&preparation);
  parts.host = &host;
  parts.loader = &unused;
  parts.effects = &effects;
  parts.random = &random;
  Slideshow show(settings, std::move(parts));
  show.PrepareShow();
  const int32_t ticksPerImage = show.Timing().TicksPerImage;
  std::vector<int> lengths;  // ticks of each picture
  int waiting = 0, length = 0;
  bool started = false;
  for (int tick = 0; tick < ticksPerImage * 40; ++tick) {
    show.SlideStep();
    preparation.WaitIdle();
    if (show.Waiting()) {
      waiting += started;
      continue;
    }
    if (show.TickIndex() == 1 && started) {
      lengths.push_back(length);
      length = 0;
    }
    started = true;
    ++length;
  }
  EXPECT_EQ(waiting, 0);
  ASSERT_GT(lengths.size(), 30u);
  for (size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(lengths[i], ticksPerImage) << "picture " << i + 1;
}

}  // namespace
}  // namespace glimm
