// Portrait photos shown in pairs: the pair is one step of the show, for the order, the keys and
// the history.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "show_fakes.h"
#include "settings/monitor_mode.h"
#include "shell/picture_preparation.h"
#include "shell/slideshow.h"

namespace glimm {
namespace {

String PicturePath(int i) { return u"C:\\p\\" + IntToString(i) + u".jpg"; }

constexpr Size kPortrait{300, 400};
constexpr Size kLandscape{400, 300};

// Pictures 0 to 5 in turn, fitted, on a landscape area: 0, 1 portrait; 2 landscape; 3, 4, 5
// portrait. In turn the pairs are [0 1] [2] [3 4] [5 0] [1] ...
struct PairShow : test::FakeShow {
  std::unique_ptr<WorkerPreparation> worker;
  explicit PairShow(int32_t fPairs = 1) {
    settings.postion = 2;
    settings.fPairs = fPairs;
    settings.fDispFname = 1;
    std::vector<String> lines;
    const Size sizes[] = {kPortrait, kPortrait, kLandscape, kPortrait, kPortrait, kPortrait};
    for (int i = 0; i < 6; ++i) {
      AddPicture(PicturePath(i), sizes[i]);
      lines.push_back(PicturePath(i));
    }
    ListFiles(lines);
  }
  Slideshow MakeOn(bool onWorker) {
    if (!onWorker) return Make();
    worker = std::make_unique<WorkerPreparation>(
        [this] { return std::unique_ptr<PictureTools>(std::make_unique<DecoderOnlyTools>(loader)); });
    return Make(worker.get());
  }
  // A tick, once the worker has finished what was asked.
  void Step(Slideshow& show) {
    if (worker) worker->WaitIdle();
    show.SlideStep();
    if (worker && show.Waiting()) {
      worker->WaitIdle();
      show.SlideStep();
    }
  }
  void Press(Slideshow& show, ShowCommand command) {
    show.Command(command);
    Step(show);
  }
};

// What the screen shows: the list position, and the partner's (-1 alone).
struct Showing {
  int32_t position, partner;
  friend bool operator==(const Showing&, const Showing&) = default;
};
Showing Now(const Slideshow& show) {
  const QueueEntry& entry = show.CurrentEntry();
  return {show.CurrentPosition(), show.ShowsPair() && entry.partner ? entry.partner->position : -1};
}
std::ostream& operator<<(std::ostream& out, const Showing& s) {
  return out << s.position << "+" << s.partner;
}

class PairsInTheShow : public testing::TestWithParam<bool> {};

TEST_P(PairsInTheShow, APairIsOneStepForwardAndBack) {
  PairShow s;
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  s.Step(show);
  ASSERT_EQ(Now(show), (Showing{0, 1}));
  // One picture of the whole area, named after both files.
  EXPECT_EQ(show.Picture().Width(), 1366);
  EXPECT_EQ(show.Picture().Height(), 728);
  EXPECT_EQ(show.InfoText(), u"0.jpg  1.jpg");

  const Showing forward[] = {{2, -1}, {3, 4}, {5, 0}, {1, -1}};
  for (const Showing& want : forward) {
    s.Press(show, ShowCommand::Next);
    ASSERT_EQ(Now(show), want);
  }
  EXPECT_EQ(show.InfoText(), u"1.jpg");
  EXPECT_EQ(show.History().Count(), 5u);

  // Back through the history: the pairs come back as they were, one step each.
  const Showing back[] = {{5, 0}, {3, 4}, {2, -1}, {0, 1}};
  for (const Showing& want : back) {
    s.Press(show, ShowCommand::Previous);
    ASSERT_EQ(Now(show), want);
    // A pair covers the area; landscape 2 alone is fitted to 972 x 729.
    EXPECT_EQ(show.Picture().Width(), want.partner >= 0 ? 1366 : 972);
  }
  EXPECT_EQ(show.InfoText(), u"0.jpg  1.jpg");
  // And on again, through the history, then the show's own order after picture 1.
  for (const Showing& want : {Showing{2, -1}, Showing{3, 4}, Showing{5, 0}, Showing{1, -1}, Showing{2, -1}}) {
    s.Press(show, ShowCommand::Next);
    ASSERT_EQ(Now(show), want);
  }
}

TEST_P(PairsInTheShow, TheTimeRunningOutMovesPastBoth) {
  PairShow s;
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  std::vector<int32_t> starts;
  for (int tick = 0; tick < 40 * 4; ++tick) {
    s.Step(show);
    if (starts.empty() || starts.back() != show.CurrentPosition()) starts.push_back(show.CurrentPosition());
  }
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 2, 3, 5}));
}

TEST_P(PairsInTheShow, APartnerThatFailsLeavesThePictureAloneAndNothingIsLost) {
  PairShow s;
  s.loader.sizes.erase(PicturePath(1));  // listed, but it does not load
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  s.Step(show);
  EXPECT_EQ(Now(show), (Showing{0, -1}));
  EXPECT_EQ(show.Picture().Width(), 546);
  s.Press(show, ShowCommand::Next);
  // Picture 1 fails on its own turn and is skipped (found out a tick later on the worker).
  if (show.CurrentPosition() == -1) s.Step(show);
  EXPECT_EQ(Now(show), (Showing{2, -1}));
}

TEST_P(PairsInTheShow, OffShowsEveryPictureAlone) {
  PairShow s(0);
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  s.Step(show);
  for (int want = 1; want < 5; ++want) {
    s.Press(show, ShowCommand::Next);
    EXPECT_EQ(Now(show), (Showing{want, -1}));
  }
}

TEST_P(PairsInTheShow, TheLastEntryOfAPassOfTheShuffledTableShowsAlone) {
  PairShow s;
  s.settings.order = 1;
  s.settings.fUseRandTbl = 1;
  s.loader.sizes[PicturePath(2)] = kPortrait;  // all six portrait
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  s.Step(show);
  std::vector<Showing> shown{Now(show)};
  for (int i = 0; i < 4; ++i) {
    s.Press(show, ShowCommand::Next);
    shown.push_back(Now(show));
  }
  // Six entries a pass: three pairs, then the next pass.
  EXPECT_EQ(shown, (std::vector<Showing>{{0, 1}, {2, 3}, {4, 5}, {0, 1}, {2, 3}}));
  // Five entries a pass: the fifth has no partner in its pass.
  PairShow five;
  five.settings.order = 1;
  five.settings.fUseRandTbl = 1;
  std::vector<String> lines;
  for (int i = 0; i < 5; ++i) {
    five.loader.sizes[PicturePath(i)] = kPortrait;
    lines.push_back(PicturePath(i));
  }
  five.ListFiles(lines);
  Slideshow other = five.MakeOn(GetParam());
  other.PrepareShow();
  five.Step(other);
  shown = {Now(other)};
  for (int i = 0; i < 4; ++i) {
    five.Press(other, ShowCommand::Next);
    shown.push_back(Now(other));
  }
  EXPECT_EQ(shown, (std::vector<Showing>{{0, 1}, {2, 3}, {4, -1}, {0, 1}, {2, 3}}));
}

TEST_P(PairsInTheShow, PlainRandomOrderPairsAPictureWithTheNextDraw) {
  PairShow s;
  s.settings.order = 1;
  s.settings.fUseRandTbl = 0;
  Slideshow show = s.MakeOn(GetParam());
  show.PrepareShow();
  // The draws the show will make from here: only the order draws from the generator (fitted, no
  // start tone, no music, the fake effects draw nothing).
  std::vector<int32_t> draws;
  {
    StringList list(6);
    SlideCursor cursor{0, 1, 0};
    Random copy = s.random;
    String path;
    for (int i = 0; i < 24; ++i) draws.push_back(ChooseSlidePosition(list, 6, cursor, copy, &path));
  }
  // Each entry with the next draw: a pair when both are portrait (all but 2), else both alone.
  std::vector<Showing> expected;
  for (size_t i = 0; expected.size() < 8; i += 2) {
    if (draws[i] != 2 && draws[i + 1] != 2) {
      expected.push_back({draws[i], draws[i + 1]});
    } else {
      expected.push_back({draws[i], -1});
      expected.push_back({draws[i + 1], -1});
    }
  }
  expected.resize(8);
  const auto paired = [](const Showing& x) { return x.partner >= 0; };
  ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), paired)) << "a pair in the draws";
  ASSERT_FALSE(std::all_of(expected.begin(), expected.end(), paired)) << "and pictures alone";
  s.Step(show);
  std::vector<Showing> shown{Now(show)};
  while (shown.size() < 8) {
    s.Press(show, ShowCommand::Next);
    shown.push_back(Now(show));
  }
  EXPECT_EQ(shown, expected);
}

// Mode 2: every monitor shows the main show's pair where its shape suits a pair, else the left
// picture alone.
TEST(PairsOnSeveralMonitors, AMonitorOfTheOtherShapeShowsTheLeftPictureAlone) {
  PairShow mainSide, wideSide, tallSide;
  tallSide.host.area = Rect{0, 0, 728, 1366};
  Slideshow main = mainSide.Make();
  const auto follow = [&main](PairShow& side, int index) {
    SlideshowParts parts = side.Parts();
    parts.monitorIndex = index;
    parts.monitorCount = 3;
    parts.mainShow = &main;
    parts.role = FurtherRole::Follower;
    return Slideshow(side.settings, std::move(parts));
  };
  Slideshow wide = follow(wideSide, 1), tall = follow(tallSide, 2);
  for (Slideshow* show : {&main, &wide, &tall}) show->PrepareShow();
  const auto tick = [&] {
    main.SlideStep();
    wide.SlideStep();
    tall.SlideStep();
  };
  tick();
  EXPECT_EQ(Now(main), (Showing{0, 1}));
  EXPECT_EQ(wide.Picture().Width(), 1366) << "the pair";
  EXPECT_EQ(wide.InfoText(), u"0.jpg  1.jpg");
  EXPECT_EQ(tall.CurrentPosition(), 0);
  EXPECT_EQ((Size{tall.Picture().Width(), tall.Picture().Height()}), (Size{729, 972})) << "0 alone";
  EXPECT_EQ(tall.InfoText(), u"0.jpg");
  main.Command(ShowCommand::Next);
  tick();
  EXPECT_EQ(Now(main), (Showing{2, -1}));
  EXPECT_EQ(wide.CurrentPosition(), 2);
  EXPECT_EQ(tall.CurrentPosition(), 2);
  main.Command(ShowCommand::Next);
  tick();
  EXPECT_EQ(Now(main), (Showing{3, 4}));
  EXPECT_EQ(Now(wide), (Showing{3, 4}));
  EXPECT_EQ(Now(tall), (Showing{3, -1}));
}

TEST(PairsOnSeveralMonitors, AMainMonitorOfTheOtherShapeLeavesThePairToTheMonitorsItSuits) {
  PairShow mainSide, wideSide;
  mainSide.host.area = Rect{0, 0, 728, 1366};
  Slideshow main = mainSide.Make();
  SlideshowParts parts = wideSide.Parts();
  parts.monitorIndex = 1;
  parts.monitorCount = 2;
  parts.mainShow = &main;
  parts.role = FurtherRole::Follower;
  Slideshow wide(wideSide.settings, std::move(parts));
  main.PrepareShow();
  wide.PrepareShow();
  main.SlideStep();
  wide.SlideStep();
  EXPECT_EQ(Now(main), (Showing{0, -1}));
  EXPECT_EQ(Now(wide), (Showing{0, 1}));
  // The main show's order moves by one: its next picture is the partner.
  main.Command(ShowCommand::Next);
  main.SlideStep();
  wide.SlideStep();
  EXPECT_EQ(main.CurrentPosition(), 1);
  EXPECT_EQ(wide.CurrentPosition(), 1);
}

INSTANTIATE_TEST_SUITE_P(InlineAndWorker, PairsInTheShow, testing::Bool());

}  // namespace
}  // namespace glimm
