// A slide list that changes while the show runs (the check behind the show found new pictures)
// takes effect where the show's order allows.

#include "shell/show_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace glimm {
namespace {

std::shared_ptr<const BuiltLists> ListOf(StringList slides) {
  auto built = std::make_shared<BuiltLists>();
  built->slides = SlidePaths(slides);
  return built;
}

struct Walk {
  ShowLists lists;
  Random random;
  Walk(int32_t order, int32_t table, StringList slides) {
    SaverSettings settings;
    settings.order = order;
    settings.fUseRandTbl = table;
    random.Seed(7);
    lists.Use(ListOf(std::move(slides)), settings);
    lists.Shuffle(random);
  }
  String Next() { return lists.ChooseNext(random).path; }
};

TEST(ShowListsReplace, InTurnGoesOnAfterTheFileLastChosenWhereverTheNewListHasIt) {
  struct Case {
    const char* name;
    int chosenBefore;
    StringList replacement;
    StringList next;
  } cases[] = {
      {"one added before it", 2, {u"x", u"a", u"b", u"c", u"d"}, {u"c", u"d", u"x"}},
      {"one added after it", 2, {u"a", u"b", u"b2", u"c", u"d"}, {u"b2", u"c"}},
      {"the last one, then the first", 4, {u"a", u"b", u"c", u"d", u"e"}, {u"e", u"a"}},
      {"it was removed: the same position", 2, {u"a", u"c", u"d"}, {u"d", u"a"}},
      {"before the first choice: from the start", 0, {u"x", u"a", u"b"}, {u"x", u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk walk(0, 0, {u"a", u"b", u"c", u"d"});
    for (int i = 0; i < c.chosenBefore; ++i) walk.Next();
    walk.lists.Replace(ListOf(c.replacement), walk.random);
    EXPECT_EQ(walk.lists.SlideCount(), static_cast<int32_t>(c.replacement.size()));
    StringList next;
    for (size_t i = 0; i < c.next.size(); ++i) next.push_back(walk.Next());
    EXPECT_EQ(next, c.next);
  }
}

TEST(ShowListsReplace, TheRandomTableTakesTheNewListWithTheNextPass) {
  Walk walk(1, 1, {u"a", u"b", u"c", u"d"});
  std::set<String> pass{walk.Next(), walk.Next()};
  walk.lists.Replace(ListOf({u"a", u"b", u"c", u"d", u"e"}), walk.random);
  EXPECT_EQ(walk.lists.SlideCount(), 4) << "the pass under way goes on over the old list";
  pass.insert(walk.Next());
  pass.insert(walk.Next());
  EXPECT_EQ(pass, (std::set<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(walk.lists.SlideCount(), 5);
  std::set<String> next;
  for (int i = 0; i < 5; ++i) next.insert(walk.Next());
  EXPECT_EQ(next, (std::set<String>{u"a", u"b", u"c", u"d", u"e"}));
}

TEST(ShowListsReplace, PlainRandomTakesTheNewListAtOnce) {
  Walk walk(1, 0, {u"a", u"b"});
  walk.Next();
  walk.lists.Replace(ListOf({u"a", u"b", u"c", u"d"}), walk.random);
  EXPECT_EQ(walk.lists.SlideCount(), 4);
  std::set<String> seen;
  for (int i = 0; i < 60; ++i) seen.insert(walk.Next());
  EXPECT_EQ(seen, (std::set<String>{u"a", u"b", u"c", u"d"}));
  // A list that shrank below the entry last drawn.
  walk.lists.Replace(ListOf({u"z"}), walk.random);
  EXPECT_EQ(walk.Next(), u"z");
}

}  // namespace
}  // namespace glimm
