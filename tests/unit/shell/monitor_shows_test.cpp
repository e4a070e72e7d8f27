// The shows of several monitors: which monitor is the main one, where the others start in the
// list, how they are seeded and when they change, and a show that follows the main one.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "gated_loader.h"
#include "shell/monitor_plan.h"
#include "shell/slideshow.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::FakeEffects;

TEST(MonitorPlan, ModesAndTheMainMonitor) {
  EXPECT_EQ(MonitorModeOf(0), MonitorMode::MainOnly);
  EXPECT_EQ(MonitorModeOf(1), MonitorMode::OwnPictures);
  EXPECT_EQ(MonitorModeOf(2), MonitorMode::SamePicture);
  for (int32_t unknown : {-1, 3, 99}) EXPECT_EQ(MonitorModeOf(unknown), MonitorMode::OwnPictures);

  // A landscape monitor with a portrait one to its right.
  const std::vector<Rect> monitors{{0, 0, 1280, 800}, {1280, 0, 2080, 1280}};
  EXPECT_EQ(MainMonitor(monitors, Point{10, 10}), 0);
  EXPECT_EQ(MainMonitor(monitors, Point{1280, 900}), 1);
  EXPECT_EQ(MainMonitor(monitors, Point{1279, 799}), 0);
  EXPECT_EQ(MainMonitor(monitors, Point{-5, 900}), 0);  // nowhere: the first
  EXPECT_EQ(MainMonitor({}, Point{0, 0}), -1);
}

TEST(MonitorPlan, FurtherMonitorsStartFurtherOnAndLaterInTheInterval) {
  struct Case {
    int index, count;
    int32_t entries, first;
  } cases[] = {{1, 2, 10, 5}, {1, 3, 10, 3}, {2, 3, 10, 6}, {1, 2, 1, 0},
               {3, 4, 7, 5},  {0, 2, 10, 0}, {1, 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
    EXPECT_EQ(FirstEntryOf(c.index, c.count, c.entries), c.first);
  }
  EXPECT_EQ(DelayOf(1, 2, 5000, FurtherRole::OwnPictures), 2500);
  EXPECT_EQ(DelayOf(2, 3, 6000, FurtherRole::OwnPictures), 4000);
  EXPECT_EQ(DelayOf(1, 2, 5000, FurtherRole::Follower), 0);  // they change together
  EXPECT_EQ(SeedOf(1234, 0), 1234u);                         // the main show's own seed
  std::set<uint64_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(SeedOf(1234, i));
  EXPECT_EQ(seeds.size(), 8u);
}

using test::PicturePath;

// One monitor's show over fakes, in turn or from the shuffled table, random placement; pictures
// are prepared inside the tick.
struct MonitorShow : test::FakeShow {
  MonitorShow(int count, int32_t order) {
    settings.order = order;
    settings.fUseRandTbl = order;
    settings.postion = 1;
    std::vector<String> lines;
    for (int i = 0; i < count; ++i) {
      AddPicture(PicturePath(i), Size{100 + i, 50});
      lines.push_back(PicturePath(i));
    }
    ListFiles(lines);
  }
  Slideshow Make(int index, int monitors, const Slideshow* leader = nullptr) {
    SlideshowParts parts = Parts();
    parts.monitorIndex = index;
    parts.monitorCount = monitors;
    // A show that follows another is a further monitor's show with SamePicture.
    parts.mainShow = leader;
    parts.role = leader ? FurtherRole::Follower : FurtherRole::OwnPictures;
    return Slideshow(settings, std::move(parts));
  }
};

// The further monitors: every monitor but the main one, in the system's order, each once (a
// mirrored monitor is listed twice) and none without area.
TEST(MonitorPlan, FurtherMonitorsAreTheOthersEachOnce) {
  const Rect main{0, 0, 1920, 1080}, right{1920, 0, 3840, 1080}, left{-1280, 0, 0, 1024}, none{5, 5, 5, 5};
  struct Case {
    const char* name;
    std::vector<Rect> monitors;
    std::vector<Rect> further;
  };
  const Case cases[] = {
      {"one monitor", {main}, {}},
      {"main listed second", {right, main, left}, {right, left}},
      {"mirrored and empty", {main, right, right, none, main}, {right}},
      {"main gone", {right, left}, {right, left}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FurtherMonitors(c.monitors, main), c.further);
  }
}

TEST(MonitorPlan, ShowsFollowMonitorsThatChangeComeAndGo) {
  const Rect a{1920, 0, 3840, 1080}, b{3840, 0, 5120, 1024}, c{-1280, 0, 0, 1024};
  const Rect aSmaller{1280, 0, 2560, 720}, bSmaller{2560, 0, 3840, 720};
  const Rect aRight{1920, 0, 3200, 720}, cSmaller{-1024, 0, 0, 768};
  const Rect aMoved{1280, 0, 3200, 1080}, bMoved{3200, 0, 4480, 1024};
  const Rect bSmallerInPlace{3840, 0, 4864, 768};
  struct Case {
    const char* name;
    std::vector<Rect> shows, monitors;
    std::vector<int> monitorOfShow, newShows;
  } cases[] = {
      {"nothing changed", {a, b}, {a, b}, {0, 1}, {}},
      {"listed in another order", {a, b}, {b, a}, {1, 0}, {}},
      {"the first one went: the other keeps its show", {a, b}, {b}, {-1, 0}, {}},
      {"one came", {a}, {c, a}, {1}, {0}},
      {"a resolution change moves both, in order", {a, b}, {aSmaller, bSmaller}, {0, 1}, {}},
      {"one changed, one unchanged", {a, b}, {b, aSmaller}, {1, 0}, {}},
      // Monitors on both sides of the main one change, and the system lists them the other way
      // round: each show stays on its side.
      {"both changed, listed the other way round", {a, c}, {cSmaller, aRight}, {1, 0}, {}},
      {"both changed, listed the other way round, left one first", {c, a}, {aRight, cSmaller}, {1, 0}, {}},
      // The main monitor shrank: the monitors right of it move left, and are listed the other
      // way round; the right one overlaps both old rectangles.
      {"moved left, listed the other way round", {a, b}, {bMoved, aMoved}, {1, 0}, {}},
      // One monitor went and the other changed: the changed one keeps its show.
      {"one went, the other changed", {a, b}, {bSmallerInPlace}, {-1, 0}, {}},
      {"every monitor went", {a, b}, {}, {-1, -1}, {}},
      {"from none to two", {}, {a, b}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MonitorFollowPlan plan = PlanMonitorFollow(c.shows, c.monitors);
    EXPECT_EQ(plan.monitorOfShow, c.monitorOfShow);
    EXPECT_EQ(plan.newShows, c.newShows);
  }
}

TEST(MonitorShows, EachMonitorShowsOtherPicturesThanTheMainOne) {
  for (int32_t order : {0, 1}) {
    SCOPED_TRACE(order ? "shuffled table" : "in turn");
    MonitorShow mainSide(10, order), secondSide(10, order);
    Slideshow main = mainSide.Make(0, 2);
    Slideshow second = secondSide.Make(1, 2);
    main.PrepareShow();
    second.PrepareShow();
    int same = 0;
    for (int tick = 0; tick < 40 * 5; ++tick) {
      main.SlideStep();
      second.SlideStep();
      same += main.CurrentPosition() >= 0 &&
              main.Lists().SlideList()[static_cast<size_t>(main.CurrentPosition())] ==
                  second.Lists().SlideList()[static_cast<size_t>(second.CurrentPosition())];
    }
    if (order == 0) {
      EXPECT_EQ(same, 0);
      EXPECT_EQ(second.CurrentPosition(), (main.CurrentPosition() + 5) % 10);
    }
    // The further monitor draws from a generator of its own.
    EXPECT_NE(mainSide.random.Next(), secondSide.random.Next());
  }
}

TEST(MonitorShows, TheFoldersAreScannedOnceForAllMonitors) {
  for (int32_t order : {0, 1}) {
    SCOPED_TRACE(order ? "shuffled table" : "in turn");
    MonitorShow mainSide(0, order), secondSide(0, order);
    for (MonitorShow* side : {&mainSide, &secondSide}) {
      side->settings.howtosel = 1;
      side->files.SetLines(u"C:\\work\\ImgSlst2.lst", {u"E:\\pics"});
      for (int i = 0; i < 10; ++i) side->AddPicture(u"E:\\pics\\sub\\" + IntToString(i) + u".jpg", {10, 10});
    }
    Slideshow main = mainSide.Make(0, 2);
    SlideshowParts parts = secondSide.Parts();
    parts.monitorIndex = 1;
    parts.monitorCount = 2;
    parts.mainShow = &main;
    Slideshow second(secondSide.settings, std::move(parts));
    main.PrepareShow();
    EXPECT_EQ(mainSide.files.listCalls, 2);
    second.PrepareShow();
    EXPECT_EQ(secondSide.files.listCalls, 0) << "the further monitor's show scanned the folders again";
    ASSERT_EQ(second.Lists().SlideCount(), 10);
    EXPECT_EQ(second.Lists().Built(), main.Lists().Built());
    if (order == 0) {
      EXPECT_EQ(second.Lists().CursorIndex(), 5);  // its share further on
    } else {
      // Each show walks its own shuffle of the same pictures.
      EXPECT_NE(second.Lists().SlideList(), main.Lists().SlideList());
      StringList a = second.Lists().SlideList(), b = main.Lists().SlideList();
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b);
    }
  }
}

TEST(MonitorShows, AFollowerShowsTheMainShowsPictureWithItsOwnDraws) {
  MonitorShow mainSide(6, 0), followerSide(6, 0);
  Slideshow main = mainSide.Make(0, 2);
  Slideshow follower = followerSide.Make(1, 2, &main);
  main.PrepareShow();
  follower.PrepareShow();
  follower.SlideStep();  // nothing shown by the main show yet: it waits
  EXPECT_TRUE(follower.Waiting());
  for (int tick = 0; tick < 40 * 3 + 5; ++tick) {
    main.SlideStep();
    follower.SlideStep();
    ASSERT_EQ(follower.CurrentPosition(), main.CurrentPosition()) << tick;
    // Its own time never ends a picture: it holds the last tick until the main show changes.
    if (main.TickIndex() != 0) {
      EXPECT_EQ(follower.TickIndex(), main.TickIndex()) << tick;
    }
  }
  // A key on the main show: the follower changes with it.
  main.Command(ShowCommand::Next);
  follower.SlideStep();
  EXPECT_EQ(follower.CurrentPosition(), main.CurrentPosition());
  // Each picture with an effect of its own choice.
  const auto chosen = [](const FakeEffects& e) { return std::count(e.log.begin(), e.log.end(), "choose"); };
  EXPECT_EQ(chosen(followerSide.effects), chosen(mainSide.effects));
}

// Two monitors showing the same pictures, prepared by one worker as in the screensaver: the
// follower is told right after each of the main show's ticks and commands, and the main show starts
// a picture once the follower has it too.
struct SamePictureShows {
  std::shared_ptr<test::Gate> gate = std::make_shared<test::Gate>();
  MonitorShow mainSide{6, 0}, followerSide{6, 0};
  std::unique_ptr<WorkerPreparation> worker;
  std::unique_ptr<Slideshow> main, follower;

  SamePictureShows() {
    std::map<String, Size> sizes;
    for (int i = 0; i < 6; ++i) sizes[PicturePath(i)] = Size{100 + i, 50};
    worker = std::make_unique<WorkerPreparation>(test::Factory(gate, sizes));
    SlideshowParts mainParts = mainSide.Parts(worker.get());
    SlideshowParts followerParts = followerSide.Parts(worker.get());
    followerParts.monitorIndex = 1;
    followerParts.monitorCount = 2;
    main = std::make_unique<Slideshow>(mainSide.settings, mainParts);
    followerParts.mainShow = main.get();
    followerParts.role = FurtherRole::Follower;
    follower = std::make_unique<Slideshow>(followerSide.settings, followerParts);
    main->SetStartGate([this](const QueueEntry& entry) { return follower->HoldsReady(entry); });
    main->PrepareShow();
    follower->PrepareShow();
  }
  ~SamePictureShows() {
    gate->Open();
    follower.reset();
    main.reset();
  }
  void Tick() {
    main->SlideStep();
    follower->FollowLeaderNow();
    follower->SlideStep();
  }
  void Key(ShowCommand command) {
    main->Command(command);
    follower->FollowLeaderNow();
  }
  int Shown(const Slideshow& show) const { return show.Picture().Width() - 100; }
};

TEST(MonitorShows, AFollowerStartsEachPictureWithTheMainShowAndFollowsKeysAtOnce) {
  SamePictureShows s;
  // The first picture: both decodes are made before either show starts it.
  for (int i = 0; i < 100 && s.main->PictureStarts() == 0; ++i) {
    s.Tick();
    s.worker->WaitIdle();
  }
  ASSERT_EQ(s.main->PictureStarts(), 1u);
  EXPECT_EQ(s.follower->PictureStarts(), 1u);
  EXPECT_EQ(s.Shown(*s.follower), s.Shown(*s.main));

  // Right, twice, and the time running out: the follower changes in the same message.
  for (int i = 0; i < 2; ++i) {
    s.worker->WaitIdle();
    s.Tick();
    s.Key(ShowCommand::Next);
    EXPECT_EQ(s.Shown(*s.follower), s.Shown(*s.main));
    EXPECT_EQ(s.follower->PictureStarts(), s.main->PictureStarts());
  }
  s.worker->WaitIdle();
  while (s.main->TickIndex() != 0) s.Tick();
  s.worker->WaitIdle();
  s.Tick();
  EXPECT_EQ(s.Shown(*s.main), 3);
  EXPECT_EQ(s.Shown(*s.follower), 3);
  EXPECT_FALSE(s.follower->StartedPlainly());

  // Left with nothing decoded any more: both have the picture before in hand and show it at once,
  // plainly.
  s.worker->WaitIdle();
  s.Tick();
  s.worker->WaitIdle();
  s.gate->Close();
  s.Key(ShowCommand::Previous);
  EXPECT_EQ(s.Shown(*s.main), 2);
  EXPECT_EQ(s.Shown(*s.follower), 2);
  EXPECT_TRUE(s.follower->StartedPlainly());
  EXPECT_EQ(s.follower->TickIndex(), 1);
  // And Right again, to the picture just left: kept by both.
  s.Tick();
  s.Key(ShowCommand::Next);
  EXPECT_EQ(s.Shown(*s.main), 3);
  EXPECT_EQ(s.Shown(*s.follower), 3);
  EXPECT_EQ(s.follower->PictureStarts(), s.main->PictureStarts());
}

TEST(MonitorShows, TheMainShowWaitsForItsFollowersOnlySoLong) {
  SamePictureShows s;
  // A follower that never has the picture (its monitor went, its decode failed ...).
  s.main->SetStartGate([](const QueueEntry&) { return false; });
  uint64_t ticks = 0;
  for (; ticks < 100 && s.main->PictureStarts() == 0; ++ticks) {
    s.main->SlideStep();
    s.worker->WaitIdle();
  }
  EXPECT_EQ(s.main->PictureStarts(), 1u);
  EXPECT_EQ(ticks, Slideshow::kFollowersWaitTicks + 1);
}

}  // namespace
}  // namespace glimm
