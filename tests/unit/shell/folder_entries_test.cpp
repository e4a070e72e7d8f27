// A folder's listing held compactly gives back every entry as it was listed, and parts that do
// not fit together (a damaged index) make no listing.

#include "shell/folder_entries.h"

#include <gtest/gtest.h>

#include <functional>

namespace glimm {
namespace {

TEST(FolderEntries, EveryEntryComesBackAsItWasListed) {
  const String lone = String(u"x") + char16_t{0xDC00} + u".jpg";  // a lone surrogate
  const std::vector<DirEntry> listed = {
      {u"2024", true, false, 0, 133'400'000'000'000'000},
      {u"桜.jpg", false, false, 4'812'345, -5},
      {u"", false, false, 0, 0},
      {u"loop", true, true, 0, 9},
      {lone, false, false, uint64_t{1} << 40, int64_t{1} << 62},
      {u"ü.png", false, false, 12, 7},
  };
  FolderEntries entries;
  for (const DirEntry& entry : listed) entries.Add(entry);
  entries.ShrinkToFit();
  ASSERT_EQ(entries.size(), listed.size());
  DirEntry reused{u"a name longer than any of those listed", true, true, 1, 1};
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i], listed[i]);
    entries.Get(i, reused);
    EXPECT_EQ(reused, listed[i]) << "an entry read into another leaves nothing of that one";
  }
  const std::optional<FolderEntries> again =
      FolderEntries::FromParts(entries.NameEnds(), entries.Kinds(), entries.AllFacts(), entries.Names());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, entries);
  EXPECT_LT(entries.HeldBytes(), listed.size() * sizeof(DirEntry));
}

TEST(FolderEntries, PartsThatDoNotFitTogetherMakeNoListing) {
  const FolderEntries entries{
      {u"a.jpg", false, false, 1, 2}, {u"b", true, false, 0, 3}, {u"cc.png", false, false, 4, 5}};
  using Change = std::function<void(std::vector<uint32_t>&, std::vector<uint8_t>&,
                                    std::vector<FolderEntries::Facts>&, std::string&)>;
  struct Case {
    const char* name;
    Change change;
  } cases[] = {
      {"a name that ends before the one before it",
       [](auto& ends, auto&, auto&, auto&) { ends[1] = ends[0] - 1; }},
      {"the last name ending before the block does", [](auto&, auto&, auto&, auto& names) { names += 'x'; }},
      {"the last name ending after the block", [](auto& ends, auto&, auto&, auto&) { ends.back() += 1; }},
      {"a kind missing", [](auto&, auto& kinds, auto&, auto&) { kinds.pop_back(); }},
      {"facts missing", [](auto&, auto&, auto& facts, auto&) { facts.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> ends = entries.NameEnds();
    std::vector<uint8_t> kinds = entries.Kinds();
    std::vector<FolderEntries::Facts> facts = entries.AllFacts();
    std::string names = entries.Names();
    c.change(ends, kinds, facts, names);
    EXPECT_FALSE(FolderEntries::FromParts(ends, kinds, facts, names).has_value());
  }
}

}  // namespace
}  // namespace glimm
