// Going on where the last show stopped: the position file gives back what was written and a file
// the disk damaged or of another program or version is ignored; a new show goes on from the
// position, by path where the list changed; and many short shows of a large library show every
// picture once before any comes again.

#include "shell/show_position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/file_system.h"
#include "shell/show_lists.h"
#include "show_fakes.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

ShowPosition SampleTable() {
  ShowPosition position;
  position.order = 1;
  position.fUseRandTbl = 1;
  position.rest = {u"C:\\写真\\a.jpg", u"", u"D:\\b.png"};
  return position;
}

TEST(ShowPositionFile, WhatWasWrittenComesBackAndADamagedOrForeignFileIsIgnored) {
  const std::vector<uint8_t> good = EncodeShowPosition(SampleTable());
  ASSERT_EQ(DecodeShowPosition(good), SampleTable());
  ShowPosition inTurn;
  inTurn.next = 41;
  inTurn.nextPath = u"E:\\p\\41.jpg";
  EXPECT_EQ(DecodeShowPosition(EncodeShowPosition(inTurn)), inTurn);

  auto changed = [&](size_t at, int delta) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = static_cast<uint8_t>(bytes[at] + delta);
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"torn",
       std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"a byte changed inside", changed(good.size() / 2, 1)},
      {"foreign", changed(0, 1)},
      {"older", changed(4, -1)},
      {"newer", changed(4, 1)},
      {"the index's file", std::vector<uint8_t>{'G', 'L', 'I', 'X', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeShowPosition(c.bytes).has_value());
  }
}

TEST(ShowPositionFile, LiesBesideTheIndexAndIsReplacedWhole) {
  EXPECT_EQ(ShowPositionFile(u"C:\\L\\Zelvan\\Glimm64S\\Library\\00ff.idx"),
            u"C:\\L\\Zelvan\\Glimm64S\\Library\\00ff.pos");
  EXPECT_EQ(ShowPositionFile(u""), u"");
  test::TempFolder folder;
  const String file = folder.Path("Zelvan/Glimm64S/Library/00ff.pos");
  EXPECT_FALSE(ReadShowPosition(file).has_value());
  ASSERT_TRUE(WriteShowPosition(file, SampleTable()));
  ShowPosition second;
  second.next = 3;
  second.nextPath = u"x";
  ASSERT_TRUE(WriteShowPosition(file, second));
  EXPECT_EQ(ReadShowPosition(file), second);
  int files = 0;
  ListDirectory(ExtractFileDir(file), [&](const DirEntry&) { ++files; });
  EXPECT_EQ(files, 1) << "no temporary file is left beside it";
}

std::shared_ptr<const BuiltLists> ListOf(StringList slides) {
  auto built = std::make_shared<BuiltLists>();
  built->slides = SlidePaths(slides);
  return built;
}

struct Walk {
  ShowLists lists;
  Random random;
  Walk(int32_t order, int32_t table, StringList slides, uint64_t seed = 7) {
    SaverSettings settings;
    settings.order = order;
    settings.fUseRandTbl = table;
    random.Seed(seed);
    lists.Use(ListOf(std::move(slides)), settings);
    lists.Shuffle(random);
  }
  StringList Next(size_t count) {
    StringList chosen;
    for (size_t i = 0; i < count; ++i) chosen.push_back(lists.ChooseNext(random).path);
    return chosen;
  }
};

TEST(ShowListsGoOn, InTurnTheNextShowStartsWithTheFileTheLastWouldHaveShownNext) {
  const struct Case {
    const char* name;
    int chosenBefore;
    StringList list;  // of the next show
    StringList next;
  } cases[] = {
      {"the same list", 2, {u"a", u"b", u"c", u"d"}, {u"c", u"d", u"a"}},
      {"one added before it", 2, {u"x", u"a", u"b", u"c", u"d"}, {u"c", u"d", u"x"}},
      {"it was removed: the same place", 2, {u"a", u"b", u"d"}, {u"d", u"a"}},
      {"removed at the end: from the start", 3, {u"a", u"b", u"c"}, {u"a", u"b"}},
      {"after the last one: the first", 4, {u"a", u"b", u"c", u"d"}, {u"a", u"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk last(0, 1, {u"a", u"b", u"c", u"d"});
    last.Next(static_cast<size_t>(c.chosenBefore));
    const std::optional<ShowPosition> position = last.lists.Position();
    ASSERT_TRUE(position.has_value());
    Walk next(0, 1, c.list);
    ASSERT_TRUE(next.lists.GoOnFrom(*DecodeShowPosition(EncodeShowPosition(*position))));
    EXPECT_EQ(next.Next(c.next.size()), c.next);
  }
}

TEST(ShowListsGoOn, AListThatChangesBeforeTheFirstChoiceKeepsTheFileItWentOnWith) {
  Walk last(0, 0, {u"a", u"b", u"c", u"d"});
  last.Next(2);
  Walk next(0, 0, {u"a", u"b", u"c", u"d"});
  ASSERT_TRUE(next.lists.GoOnFrom(*last.lists.Position()));
  // The check behind the show found a new picture at the front.
  next.lists.Replace(ListOf({u"x", u"a", u"b", u"c", u"d"}), next.random);
  EXPECT_EQ(next.Next(3), (StringList{u"c", u"d", u"x"}));
}

TEST(ShowListsGoOn, AFurtherMonitorInTurnKeepsItsSpacingFromWhereTheMainShowWentOn) {
  const StringList list{u"a", u"b", u"c", u"d", u"e", u"f"};
  Walk last(0, 0, list);
  last.Next(4);
  Walk main(0, 0, list);
  ASSERT_TRUE(main.lists.GoOnFrom(*last.lists.Position()));
  EXPECT_EQ(main.lists.StartedFrom(), 4);
  Walk further(0, 0, list);
  further.lists.StartAt(1, 2, main.lists.StartedFrom());  // half the list after the main show's start
  EXPECT_EQ(further.Next(2), (StringList{u"b", u"c"}));
  EXPECT_EQ(main.Next(1), StringList{u"e"});
}

TEST(ShowListsGoOn, TheRandomTableGoesOnWithTheRestOfItsPassAndNewPicturesComeWithTheNext) {
  const StringList list{u"a", u"b", u"c", u"d", u"e", u"f"};
  Walk last(1, 1, list, 3);
  const StringList shown = last.Next(2);
  const StringList rest = Walk(last).Next(4);  // what the last show would have shown next
  const ShowPosition position = *last.lists.Position();
  EXPECT_EQ(position.rest, rest);

  // The next show: one of the rest is gone and one picture is new.
  StringList changed = list;
  changed.erase(std::find(changed.begin(), changed.end(), rest[1]));
  changed.push_back(u"new");
  Walk next(1, 1, changed, 99);
  ASSERT_TRUE(next.lists.GoOnFrom(position));
  StringList expected = rest;
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(next.Next(3), expected);
  // The next pass holds every picture of the list once, the new one too.
  const StringList pass = next.Next(changed.size());
  EXPECT_EQ(std::set<String>(pass.begin(), pass.end()), std::set<String>(changed.begin(), changed.end()));
}

TEST(ShowListsGoOn, APositionOfAnotherOrderIsNotUsedAndPlainRandomKeepsNothing) {
  Walk plain(1, 0, {u"a", u"b"});
  EXPECT_FALSE(plain.lists.Position().has_value());
  Walk table(1, 1, {u"a", u"b", u"c"});
  Walk inTurn(0, 0, {u"a", u"b", u"c"});
  inTurn.Next(1);
  EXPECT_FALSE(table.lists.GoOnFrom(*inTurn.lists.Position()));
  EXPECT_FALSE(plain.lists.GoOnFrom(*table.lists.Position()));
  EXPECT_FALSE(inTurn.lists.GoOnFrom(*table.lists.Position()));
  EXPECT_EQ(inTurn.Next(1), StringList{u"b"});
}

// A show of settings with fResume, ended after `pictures` picture starts; what it started.
StringList ShortShow(test::FakeShow& s, const String& positionFile, uint64_t pictures, int64_t seconds) {
  s.host.seconds = seconds;
  SlideshowParts parts = s.Parts();
  parts.positionFile = positionFile;
  Slideshow show(s.settings, parts);
  show.PrepareShow();
  StringList started;
  for (int tick = 0; started.size() < pictures && tick < 100000; ++tick) {
    const uint64_t before = show.PictureStarts();
    show.SlideStep();
    if (show.PictureStarts() != before) started.push_back(show.CurrentEntry().path);
  }
  return started;
}

TEST(ShowsThatGoOn, ManyShortShowsOfALargeLibraryShowEveryPictureBeforeAnyComesAgain) {
  constexpr int kPictures = 10000;
  for (const int32_t order : {0, 1}) {
    SCOPED_TRACE(order == 0 ? "in turn" : "random table");
    test::TempFolder folder;
    test::FakeShow s;
    s.settings.order = order;
    s.settings.fUseRandTbl = 1;
    s.settings.fResume = 1;
    s.settings.jikan = 1;
    s.settings.speed = 500;  // two ticks a picture
    s.settings.effect = {};
    std::vector<String> lines;
    for (int i = 0; i < kPictures; ++i) {
      lines.push_back(u"C:\\p\\" + IntToString(i) + u".jpg");
      s.AddPicture(lines.back(), {4, 4});
    }
    s.ListFiles(lines);
    const String positionFile = folder.Path("Library/0001.pos");
    StringList shown;
    Random lengths;
    lengths.Seed(5);
    for (int64_t run = 0; shown.size() < kPictures; ++run) {
      const StringList started =
          ShortShow(s, positionFile, 1 + static_cast<uint64_t>(lengths.Below(120)), 1700000000 + run * 86400);
      ASSERT_FALSE(started.empty());
      shown.insert(shown.end(), started.begin(), started.end());
    }
    shown.resize(kPictures);
    if (order == 0) {
      EXPECT_EQ(shown, lines);
    }
    const std::set<String> distinct(shown.begin(), shown.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kPictures));
  }
}

}  // namespace
}  // namespace glimm
