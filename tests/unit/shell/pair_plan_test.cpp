#include "shell/pair_plan.h"

#include <gtest/gtest.h>

#include "shell/pair_layout.h"

namespace glimm {
namespace {

constexpr Size kLandscapeMonitor{1920, 1080};
constexpr Size kPortraitMonitor{1080, 1920};
constexpr Size kPortrait{3000, 4000};
constexpr Size kLandscape{4000, 3000};

TEST(PairFor, PairsByShapeAndMonitor) {
  struct Case {
    const char* what;
    Size monitor, first, second;
    PairAxis axis;
  } cases[] = {
      {"two portraits, landscape monitor", kLandscapeMonitor, kPortrait, {1000, 2000}, PairAxis::SideBySide},
      {"portrait then landscape", kLandscapeMonitor, kPortrait, kLandscape, PairAxis::None},
      {"landscape then portrait", kLandscapeMonitor, kLandscape, kPortrait, PairAxis::None},
      {"two landscapes, landscape monitor", kLandscapeMonitor, kLandscape, kLandscape, PairAxis::None},
      {"two landscapes, portrait monitor", kPortraitMonitor, kLandscape, {2000, 1000}, PairAxis::Stacked},
      {"two portraits, portrait monitor", kPortraitMonitor, kPortrait, kPortrait, PairAxis::None},
      {"square monitor", {1200, 1200}, kPortrait, kPortrait, PairAxis::None},
      {"a square picture", kLandscapeMonitor, kPortrait, {2000, 2000}, PairAxis::None},
      {"a size that could not be read", kLandscapeMonitor, kPortrait, {0, 0}, PairAxis::None},
      {"an empty monitor", {0, 0}, kPortrait, kPortrait, PairAxis::None},
      {"stored landscape, turned upright (orientation 6)", kLandscapeMonitor, kPortrait,
       UprightSize(kLandscape, 6), PairAxis::SideBySide},
      {"stored portrait, turned to landscape (orientation 8)", kLandscapeMonitor, UprightSize(kPortrait, 8),
       kPortrait, PairAxis::None},
      {"mirrored only (orientation 2) keeps its shape", kLandscapeMonitor, UprightSize(kPortrait, 2),
       kPortrait, PairAxis::SideBySide},
      {"upside down (orientation 3) keeps its shape", kPortraitMonitor, UprightSize(kLandscape, 3),
       kLandscape, PairAxis::Stacked},
  };
  for (const Case& c : cases) EXPECT_EQ(PairFor(c.monitor, c.first, c.second), c.axis) << c.what;
}

TEST(PartnerOf, IsTheNextPictureOfTheShowsOwnOrder) {
  struct Case {
    const char* what;
    SlideCursor cursorAfter;
    int32_t first, count;
    PartnerChoice partner;
  } cases[] = {
      {"in turn", {4, 0, 0}, 3, 10, {PartnerSource::Position, 4}},
      {"in turn, the last entry: the order goes on with the first",
       {0, 0, 0},
       9,
       10,
       {PartnerSource::Position, 0}},
      {"one entry only", {0, 0, 0}, 0, 1, {}},
      {"shuffled table", {6, 1, 1}, 5, 10, {PartnerSource::Position, 6}},
      {"shuffled table, last entry of the pass: alone", {0, 1, 1}, 9, 10, {}},
      {"shuffled table, two entries, the first of the pass", {1, 1, 1}, 0, 2, {PartnerSource::Position, 1}},
      {"plain random: the next draw", {7, 1, 0}, 7, 10, {PartnerSource::NextDraw, -1}},
      {"plain random, one entry", {0, 1, 0}, 0, 1, {}},
      {"a position outside the list", {0, 0, 0}, 12, 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PartnerOf(c.cursorAfter, c.first, c.count), c.partner) << c.what;
}

TEST(PartnerOf, FollowsChooseSlidePositionThroughAPassOfTheTable) {
  // The partner named after each choice is the entry the next choice gives, but across a pass.
  StringList list{u"a", u"b", u"c", u"d"};
  SlideCursor cursor{0, 1, 1};
  Random random(7);
  String path;
  for (int i = 0; i < 8; ++i) {
    const int32_t first = ChooseSlidePosition(list, 4, cursor, random, &path);
    const PartnerChoice partner = PartnerOf(cursor, first, 4);
    const SlideCursor before = cursor;
    StringList copy = list;
    Random copyRandom = random;
    String nextPath;
    const int32_t next = ChooseSlidePosition(copy, 4, cursor, copyRandom, &nextPath);
    cursor = before;
    if (first == 3) {
      EXPECT_EQ(partner.source, PartnerSource::None) << i;
    } else {
      EXPECT_EQ(partner.source, PartnerSource::Position) << i;
      EXPECT_EQ(partner.position, next) << i;
    }
  }
}

TEST(FitInside, KeepsProportionsInsideTheBox) {
  EXPECT_EQ(FitInside({952, 1080}, kPortrait, true), (Size{810, 1080}));
  EXPECT_EQ(FitInside({952, 1080}, {300, 400}, true), (Size{810, 1080}));
  EXPECT_EQ(FitInside({952, 1080}, {300, 400}, false), (Size{300, 400})) << "fit when larger: not enlarged";
  EXPECT_EQ(FitInside({952, 1080}, {5000, 400}, false), (Size{952, 76}));
  EXPECT_EQ(FitInside({10, 10}, {1, 100000}, true), (Size{1, 10})) << "never empty";
  EXPECT_EQ(FitInside({10, 10}, {0, 5}, true), (Size{0, 0}));
}

TEST(LayOutPair, FitsEachToHalfLessTheGapAndCentresThePair) {
  struct Case {
    const char* what;
    Size area;
    PairAxis axis;
    Size first, second;
    bool enlarge;
    PairLayout layout;
  } cases[] = {
      // gap 16, half 952: 3000 x 4000 fits as 810 x 1080; 1636 wide in all, 142 on each side
      {"equal portraits",
       kLandscapeMonitor,
       PairAxis::SideBySide,
       kPortrait,
       kPortrait,
       true,
       {{142, 0, 952, 1080}, {968, 0, 1778, 1080}}},
      {"a narrower one",
       kLandscapeMonitor,
       PairAxis::SideBySide,
       {1000, 2000},
       kPortrait,
       true,
       {{277, 0, 817, 1080}, {833, 0, 1643, 1080}}},
      {"a shorter one is centred vertically",
       kLandscapeMonitor,
       PairAxis::SideBySide,
       {952, 1000},
       kPortrait,
       true,
       {{71, 40, 1023, 1040}, {1039, 0, 1849, 1080}}},
      {"stacked on a portrait monitor",
       kPortraitMonitor,
       PairAxis::Stacked,
       kLandscape,
       kLandscape,
       true,
       {{0, 142, 1080, 952}, {0, 968, 1080, 1778}}},
      {"small, fit when larger: own sizes",
       kLandscapeMonitor,
       PairAxis::SideBySide,
       {300, 400},
       {300, 400},
       false,
       {{652, 340, 952, 740}, {968, 340, 1268, 740}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayOutPair(c.area, c.axis, c.first, c.second, c.enlarge), c.layout) << c.what;
}

TEST(LayOutPair, KeepsTheGapAndStaysInsideTheArea) {
  const Size areas[] = {{1920, 1080}, {3840, 2160}, {1366, 768}, {801, 600}, {50, 20}};
  const Size pictures[] = {{3000, 4000}, {1080, 1920}, {999, 1001}, {100, 4000}, {7, 9}};
  for (Size area : areas)
    for (Size a : pictures)
      for (Size b : pictures) {
        const PairLayout l = LayOutPair(area, PairAxis::SideBySide, a, b, true);
        SCOPED_TRACE(testing::Message() << area.width << "x" << area.height << " " << a.width << "x"
                                        << a.height << " " << b.width << "x" << b.height);
        EXPECT_EQ(l.second.left - l.first.right, PairGap(area));
        EXPECT_GE(l.first.left, 0);
        EXPECT_LE(l.second.right, area.width);
        EXPECT_LE(std::abs(l.first.left - (area.width - l.second.right)), 1) << "the pair is centred";
        for (const Rect& r : {l.first, l.second}) {
          EXPECT_GE(r.top, 0);
          EXPECT_LE(r.bottom, area.height);
          EXPECT_LE(std::abs(r.top - (area.height - r.bottom)), 1) << "centred vertically";
          EXPECT_LE(r.Width(), (area.width - PairGap(area)) / 2);
        }
      }
}

}  // namespace
}  // namespace glimm
