// The compact slide list gives back every path as it was added, whatever its letters.

#include "shell/slide_paths.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(SlidePaths, EveryPathComesBackAsItWasAdded) {
  const String lone = String(u"E:\\x\\") + char16_t{0xD800} + u"a.jpg";  // a lone surrogate
  const std::vector<String> paths = {u"E:\\写真\\2024\\桜.jpg",
                                     u"E:\\写真\\2024\\b.png",
                                     u"E:\\写真\\ü.jpg",
                                     u"a.jpg",
                                     u"E:\\写真\\2024\\c.jpg",
                                     lone,
                                     u"E:\\x\\"};
  const SlidePaths list(paths);
  ASSERT_EQ(list.size(), paths.size());
  EXPECT_EQ(list.Strings(), paths);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Find(paths[i]), std::optional<size_t>(i));
  }
  EXPECT_FALSE(list.Find(u"E:\\写真\\2024\\d.jpg").has_value());
  EXPECT_FALSE(list.Find(u"E:\\写真\\桜.jpg").has_value());
  // Its parts make the same list again; parts that do not fit together make none.
  const std::optional<SlidePaths> again =
      SlidePaths::FromParts(list.Folders(), list.Runs(), list.NameEnds(), list.Names());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, list);
  std::vector<uint32_t> ends = list.NameEnds();
  ends.back() += 1;
  EXPECT_FALSE(SlidePaths::FromParts(list.Folders(), list.Runs(), ends, list.Names()).has_value());
  std::vector<SlidePaths::Run> runs = list.Runs();
  runs.back().folder = static_cast<uint32_t>(list.Folders().size());
  EXPECT_FALSE(SlidePaths::FromParts(list.Folders(), runs, list.NameEnds(), list.Names()).has_value());
  EXPECT_NE(SlidePaths(std::vector<String>(paths.begin(), paths.end() - 1)), list);
}

}  // namespace
}  // namespace glimm
