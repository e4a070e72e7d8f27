#include "shell/slide_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "core/dos_time.h"
#include "shell/wildcard.h"
#include "show_fakes.h"

namespace glimm {
namespace {

using test::FakeFiles;

TEST(WildcardMatch, MatchesWholeLongNameIgnoringCase) {
  struct Case {
    const char16_t* mask;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.jp*", u"cat.jpg", true},    {u"*.jp*", u"CAT.JPEG", true},
      {u"*.jp*", u"a.jpe", true},      {u"*.jp*", u"a.jp", true},
      {u"*.jp*", u"jpg", false},       {u"*.jp*", u"a.png.bak", false},
      {u"*.tif*", u"a.tiff", true},    {u"*.tif*", u"a.TIF", true},
      {u"*.heic", u"a.heif", false},   {u"*.heic", u"a.heic.txt", false},
      {u"*.bmp", u"a.bmp", true},      {u"*.bmp", u"x.bmpx", false},
      {u"*.bmp", u".bmp", true},       {u"*.png", u"アルバム.PNG", true},
      {u"*.png", u"ａ.ｐｎｇ", false}, {u"*.gif", u"a.b.gif", true},
      {u"*.gif", u"a.gif.gif", true},  {u"a?c", u"abc", true},
      {u"a?c", u"ac", false},          {u"*", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.mask) + " / " + StringToUtf8(c.name));
    EXPECT_EQ(WildcardMatch(c.mask, c.name), c.match);
  }
}

TEST(WildcardMatch, ManyStarsStayFast) {
  String name(5000, u'a');
  EXPECT_FALSE(WildcardMatch(u"*a*a*a*a*a*a*a*a*b", name));
}

StringList L(std::initializer_list<const char16_t*> items) {
  StringList out;
  for (auto s : items) out.push_back(s);
  return out;
}

TEST(LoadSortedList, SortsByNameOrAgeAndDropsMissingFiles) {
  FakeFiles fs;
  fs.AddFile(u"C:\\p\\b.jpg", 300);
  fs.AddFile(u"C:\\p\\B.jpg", 100);
  fs.AddFile(u"C:\\p\\Z.jpg", 200);
  fs.AddFile(u"C:\\p\\a.jpg", -1);  // dated before 1980: first by date, and it exists
  const String list = u"C:\\w\\ImgSlst1.lst";
  fs.SetLines(list,
              L({u"C:\\p\\b.jpg", u"C:\\gone.jpg", u"C:\\p\\B.jpg", u"", u"C:\\p\\Z.jpg", u"C:\\p\\a.jpg"}));
  struct Case {
    int sortKey;
    int descending;
    StringList expected;
  } cases[] = {
      {0, 0, L({u"C:\\p\\b.jpg", u"C:\\gone.jpg", u"C:\\p\\B.jpg", u"", u"C:\\p\\Z.jpg", u"C:\\p\\a.jpg"})},
      {0, 1, L({u"C:\\p\\b.jpg", u"C:\\gone.jpg", u"C:\\p\\B.jpg", u"", u"C:\\p\\Z.jpg", u"C:\\p\\a.jpg"})},
      {1, 0, L({u"C:\\p\\B.jpg", u"C:\\p\\Z.jpg", u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"})},
      {1, 1, L({u"C:\\p\\b.jpg", u"C:\\p\\a.jpg", u"C:\\p\\Z.jpg", u"C:\\p\\B.jpg"})},
      {2, 0, L({u"C:\\p\\a.jpg", u"C:\\p\\B.jpg", u"C:\\p\\Z.jpg", u"C:\\p\\b.jpg"})},
      {2, 7, L({u"C:\\p\\b.jpg", u"C:\\p\\Z.jpg", u"C:\\p\\B.jpg", u"C:\\p\\a.jpg"})},
      {5, 0, L({u"C:\\p\\a.jpg", u"C:\\p\\B.jpg", u"C:\\p\\Z.jpg", u"C:\\p\\b.jpg"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sort " << c.sortKey << " descending " << c.descending);
    EXPECT_EQ(LoadSortedList(list, c.sortKey, c.descending, fs.Files()), c.expected);
  }
}

TEST(LoadSortedList, FilesOutsideTheDosRangeAreKeptAndDatesOrderByTime) {
  FakeFiles fs;
  const int64_t y2043 = DosAgeOrder(LocalDateTime{2043, 12, 31, 23, 59, 58});
  const int64_t y2044 = DosAgeOrder(LocalDateTime{2044, 1, 1, 0, 0, 0});
  const int64_t y1980 = DosAgeOrder(LocalDateTime{1980, 1, 1, 0, 0, 0});
  fs.AddFile(u"C:\\p\\future.jpg", DosAgeOrder(LocalDateTime{2150, 6, 1, 12, 0, 0}));
  fs.AddFile(u"C:\\p\\2044.jpg", y2044);
  fs.AddFile(u"C:\\p\\scan.jpg", DosAgeOrder(LocalDateTime{1975, 3, 1, 9, 0, 0}));
  fs.AddFile(u"C:\\p\\2043.jpg", y2043);
  fs.AddFile(u"C:\\p\\1980.jpg", y1980);
  const String list = u"C:\\w\\ImgSlst1.lst";
  fs.SetLines(list, L({u"C:\\p\\future.jpg", u"C:\\p\\2044.jpg", u"C:\\p\\scan.jpg", u"C:\\gone.jpg",
                       u"C:\\p\\2043.jpg", u"C:\\p\\1980.jpg"}));
  struct Case {
    int sortKey;
    int descending;
    StringList expected;
  } cases[] = {
      {1, 0,
       L({u"C:\\p\\1980.jpg", u"C:\\p\\2043.jpg", u"C:\\p\\2044.jpg", u"C:\\p\\future.jpg",
          u"C:\\p\\scan.jpg"})},
      {2, 0,
       L({u"C:\\p\\scan.jpg", u"C:\\p\\1980.jpg", u"C:\\p\\2043.jpg", u"C:\\p\\2044.jpg",
          u"C:\\p\\future.jpg"})},
      {2, 1,
       L({u"C:\\p\\future.jpg", u"C:\\p\\2044.jpg", u"C:\\p\\2043.jpg", u"C:\\p\\1980.jpg",
          u"C:\\p\\scan.jpg"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sort " << c.sortKey << " descending " << c.descending);
    EXPECT_EQ(LoadSortedList(list, c.sortKey, c.descending, fs.Files()), c.expected);
  }
}

TEST(LoadSortedList, KeepsEverythingUnsortedWhenNoFileExists) {
  FakeFiles fs;
  const String list = u"C:\\w\\ImgSlst1.lst";
  const StringList lines = L({u"C:\\z.jpg", u"C:\\a.jpg", u"C:\\m.jpg"});
  fs.SetLines(list, lines);
  for (int sortKey : {1, 2}) {
    SCOPED_TRACE(sortKey);
    EXPECT_EQ(LoadSortedList(list, sortKey, 0, fs.Files()), lines);
  }
}

TEST(LoadSortedList, MissingOrEmptyListFileGivesEmptyList) {
  FakeFiles fs;
  fs.SetLines(u"C:\\w\\empty.lst", {});
  EXPECT_TRUE(LoadSortedList(u"C:\\w\\none.lst", 1, 0, fs.Files()).empty());
  EXPECT_TRUE(LoadSortedList(u"C:\\w\\empty.lst", 2, 1, fs.Files()).empty());
}

// Two folders; nested subfolders between files; several masks; a name matching two masks.
FakeFiles MakeTree() {
  FakeFiles fs;
  fs.AddFile(u"D:\\one\\a.png");
  fs.AddFile(u"D:\\one\\b.JPG");
  fs.AddFolder(u"D:\\one\\sub");
  fs.AddFile(u"D:\\one\\sub\\c.jpeg");
  fs.AddFile(u"D:\\one\\sub\\notes.txt");
  fs.AddFolder(u"D:\\one\\sub\\deep");
  fs.AddFile(u"D:\\one\\sub\\deep\\d.bmp");
  fs.AddFile(u"D:\\one\\sub\\deep\\e.jpg");
  fs.AddFile(u"D:\\one\\sub\\f.tiff");
  fs.AddFile(u"D:\\one\\g.jpg");
  fs.AddFile(u"D:\\one\\h.heif");
  fs.AddFile(u"D:\\one\\x.jpg.bmp");  // "*.jp*" and "*.bmp" both match it
  fs.AddFile(u"E:\\two\\z.gif");
  fs.AddFile(u"E:\\two\\y.jpg");
  fs.AddFolder(u"E:\\two\\empty");
  return fs;
}

TEST(ScanFolders, FolderByFolderMaskByMaskDepthFirst) {
  FakeFiles fs = MakeTree();
  StringList target = L({u"kept.jpg"});
  ScanFolders(L({u"D:\\one", u"E:\\two\\"}), target, fs.Files());
  const StringList expected = L({
      u"kept.jpg",
      // D:\one, "*.jp*"
      u"D:\\one\\b.JPG",
      u"D:\\one\\sub\\c.jpeg",
      u"D:\\one\\sub\\deep\\e.jpg",
      u"D:\\one\\g.jpg",
      u"D:\\one\\x.jpg.bmp",
      // "*.bmp"
      u"D:\\one\\sub\\deep\\d.bmp",
      u"D:\\one\\x.jpg.bmp",
      // "*.png", then "*.tif*"
      u"D:\\one\\a.png",
      u"D:\\one\\sub\\f.tiff",
      // E:\two: "*.jp*", then "*.gif"
      u"E:\\two\\y.jpg",
      u"E:\\two\\z.gif",
  });
  EXPECT_EQ(target, expected);
}

// Each path the scan gives has its own file's size and time beside it, also a file that two masks
// take and one in a subfolder met between the others.
TEST(ScanFolders, EachPathHasItsOwnFilesFacts) {
  ShowFiles files;
  files.listDirectory = [](const String& folder, const std::function<void(const DirEntry&)>& visit) {
    auto file = [](const char16_t* name, uint64_t size) {
      return DirEntry{name, false, false, size, 10 * int64_t(size)};
    };
    if (folder == u"D:\\one") {
      visit(file(u"a.png", 1));
      visit(file(u"x.jpg.bmp", 2));
      visit(DirEntry{u"sub", true});
      visit(file(u"notes.txt", 9));
      visit(file(u"g.jpg", 4));
      return true;
    }
    if (folder == u"D:\\one\\sub") {
      visit(file(u"c.jpeg", 3));
      return true;
    }
    return false;
  };
  SlidePaths paths;
  std::vector<IndexEntry> facts;
  ScanFolderEntries(L({u"D:\\one"}), paths, facts, files);
  EXPECT_EQ(paths, std::vector<String>({u"D:\\one\\x.jpg.bmp", u"D:\\one\\sub\\c.jpeg", u"D:\\one\\g.jpg",
                                        u"D:\\one\\x.jpg.bmp", u"D:\\one\\a.png"}));
  std::vector<std::pair<uint64_t, int64_t>> got;
  for (const IndexEntry& e : facts) got.emplace_back(e.size, e.writeTime);
  const std::vector<std::pair<uint64_t, int64_t>> expected{{2, 20}, {3, 30}, {4, 40}, {2, 20}, {1, 10}};
  EXPECT_EQ(got, expected);
}

TEST(ScanFolders, WalksEachTreeOnce) {
  FakeFiles fs = MakeTree();
  StringList target;
  ScanFolders(L({u"D:\\one"}), target, fs.Files());
  EXPECT_EQ(fs.listCalls, 3);  // one, sub, deep
}

TEST(ScanFolders, SkipsMissingAndBlankFoldersAndScansTheOthers) {
  FakeFiles fs = MakeTree();
  StringList target;
  ScanFolders(L({u"Q:\\unplugged", u"", u"  ", u"E:\\two"}), target, fs.Files());
  EXPECT_EQ(target, L({u"E:\\two\\y.jpg", u"E:\\two\\z.gif"}));
}

TEST(ScanFolders, RealFolderTreeIncludesEveryMaskAndSubfolder) {
  namespace fsys = std::filesystem;
  const fsys::path root =
      fsys::temp_directory_path() / ("glimm_scan_" + std::to_string(std::random_device{}()));
  fsys::remove_all(root);
  fsys::create_directories(root / "sub" / "deep");
  for (const char* name :
       {"a.jpg", "b.webp", "c.ico", "d.dib", "e.heic", "f.txt", "sub/g.JPE", "sub/deep/h.Gif"})
    std::ofstream(root / name) << "x";
  StringList target;
  ScanFolders(StringList{Utf8ToString(root.string())}, target, RealShowFiles());
  std::multiset<String> names;
  for (const String& p : target) names.insert(ExtractFileName(p));
  EXPECT_EQ(names,
            (std::multiset<String>{u"a.jpg", u"b.webp", u"c.ico", u"d.dib", u"e.heic", u"g.JPE", u"h.Gif"}));
  // Mask order: JPEG files first, then the others in mask order.
  ASSERT_EQ(target.size(), 7u);
  EXPECT_EQ(std::set<String>({ExtractFileName(target[0]), ExtractFileName(target[1])}),
            (std::set<String>{u"a.jpg", u"g.JPE"}));
  EXPECT_EQ(ExtractFileName(target[2]), u"d.dib");
  EXPECT_EQ(ExtractFileName(target[6]), u"e.heic");
  fsys::remove_all(root);
}

// Links to folders inside a tree are not walked into; a listed folder that is a link is walked.
TEST(ScanFolders, LinksToFoldersInsideTheTreeAreNotWalkedInto) {
  namespace fsys = std::filesystem;
  struct Case {
    const char* name;
    const char* link;    // made inside the tree, relative to it
    const char* target;  // relative to the link's folder
    const char* listed;  // the folder listed, relative to the base
    std::multiset<std::string> found;
  } cases[] = {
      {"a loop to the tree's own parent", "tree/sub/up", "..", "tree", {"tree/a.jpg", "tree/sub/b.jpg"}},
      {"a loop to itself", "tree/sub/self", ".", "tree", {"tree/a.jpg", "tree/sub/b.jpg"}},
      {"a link to a sibling", "tree/again", "sub", "tree", {"tree/a.jpg", "tree/sub/b.jpg"}},
      {"a link out of the tree", "tree/sub/out", "../../outside", "tree", {"tree/a.jpg", "tree/sub/b.jpg"}},
      {"a listed folder that is a link", "listed", "outside", "listed", {"listed/c.jpg"}},
      {"a link to a picture",
       "tree/d.jpg",
       "../outside/c.jpg",
       "tree",
       {"tree/a.jpg", "tree/d.jpg", "tree/sub/b.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fsys::path base =
        fsys::temp_directory_path() / ("glimm_links_" + std::to_string(std::random_device{}()));
    fsys::create_directories(base / "tree" / "sub");
    fsys::create_directories(base / "outside");
    for (const char* name : {"tree/a.jpg", "tree/sub/b.jpg", "outside/c.jpg"})
      std::ofstream(base / name) << "x";
    std::error_code ec;
    fsys::create_symlink(c.target, base / c.link, ec);
    ASSERT_FALSE(ec) << ec.message();
    StringList target;
    StringList unopened;
    ScanFolders(StringList{Utf8ToString((base / c.listed).string())}, target, RealShowFiles(), &unopened);
    std::multiset<std::string> found;
    for (const String& p : target) {
      std::string path = StringToUtf8(p);
      std::replace(path.begin(), path.end(), '\\', '/');
      found.insert(fsys::path(path).lexically_relative(base).generic_string());
    }
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(unopened.empty());
    fsys::remove_all(base);
  }
}

TEST(ScanFolders, NamesTheListedFoldersThatCannotBeOpened) {
  FakeFiles fs = MakeTree();
  StringList target;
  StringList unopened{u"earlier"};
  ScanFolders(L({u"Q:\\unplugged", u"D:\\one\\sub", u"", u"\\\\nas\\off"}), target, fs.Files(), &unopened);
  EXPECT_EQ(unopened, L({u"earlier", u"Q:\\unplugged", u"\\\\nas\\off"}));
  EXPECT_EQ(target.size(), 4u);
}

// The list algorithm as stated: take entry a of the m remaining, delete it.
StringList NaiveShuffle(StringList list, Random& random) {
  StringList out;
  while (!list.empty()) {
    int32_t a = random.Below(static_cast<int32_t>(list.size()));
    out.push_back(list[static_cast<size_t>(a)]);
    list.erase(list.begin() + a);
  }
  return out;
}

TEST(ShuffleList, TakesTheSameEntriesAsRemovingFromTheList) {
  for (int n : {0, 1, 2, 3, 7, 64, 1000}) {
    SCOPED_TRACE(n);
    StringList list;
    for (int i = 0; i < n; ++i) list.push_back(IntToString(i));
    Random a(static_cast<uint64_t>(n) + 11), b(static_cast<uint64_t>(n) + 11);
    StringList expected = NaiveShuffle(list, a);
    ShuffleList(list, b);
    EXPECT_EQ(list, expected);
  }
}

TEST(ShuffleList, BothOrdersOfTwoOccur) {
  Random random(5);
  std::set<StringList> seen;
  for (int i = 0; i < 50; ++i) {
    StringList list = L({u"a", u"b"});
    ShuffleList(list, random);
    seen.insert(list);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ShuffleList, HundredThousandEntriesKeepsEveryEntry) {
  StringList list;
  for (int i = 0; i < 100000; ++i) list.push_back(IntToString(i));
  Random random(9);
  ShuffleList(list, random);
  StringList sorted = list;
  std::sort(sorted.begin(), sorted.end());
  StringList expected;
  for (int i = 0; i < 100000; ++i) expected.push_back(IntToString(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(list[0] + list[1] + list[2], u"012");
}

std::vector<int32_t> Walk(StringList& list, SlideCursor cursor, int steps, Random& random,
                          StringList* paths = nullptr) {
  std::vector<int32_t> positions;
  for (int i = 0; i < steps; ++i) {
    String path;
    positions.push_back(ChooseSlidePosition(list, static_cast<int32_t>(list.size()), cursor, random, &path));
    if (paths) paths->push_back(path);
  }
  return positions;
}

TEST(ChooseSlidePosition, InTurnWrapsAround) {
  Random random(1);
  StringList list = L({u"a", u"b", u"c"});
  StringList paths;
  EXPECT_EQ(Walk(list, SlideCursor{0, 0, 1}, 7, random, &paths), (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(paths, L({u"a", u"b", u"c", u"a", u"b", u"c", u"a"}));
}

TEST(ChooseSlidePosition, RandomTableShowsEveryEntryOncePerPass) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    Random random(seed);
    StringList list = L({u"a", u"b", u"c", u"d", u"e"});
    SlideCursor cursor{0, 1, 1};
    for (int pass = 0; pass < 4; ++pass) {
      std::multiset<String> shown;
      for (int i = 0; i < 5; ++i) {
        String path;
        EXPECT_EQ(ChooseSlidePosition(list, 5, cursor, random, &path), i);
        shown.insert(path);
      }
      EXPECT_EQ(shown, (std::multiset<String>{u"a", u"b", u"c", u"d", u"e"}));
      EXPECT_EQ(cursor.SlideIndex, 0);
    }
  }
}

TEST(ChooseSlidePosition, RandomTableReadsTheLastEntryBeforeReshuffling) {
  Random random(4);
  StringList list = L({u"a", u"b"});
  SlideCursor cursor{1, 1, 1};
  String path;
  EXPECT_EQ(ChooseSlidePosition(list, 2, cursor, random, &path), 1);
  EXPECT_EQ(path, u"b");
}

TEST(ChooseSlidePosition, PlainRandomNeverRepeatsAndNeverStartsAtZero) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    StringList list = L({u"a", u"b", u"c"});
    auto positions = Walk(list, SlideCursor{0, 1, 0}, 60, random);
    EXPECT_NE(positions[0], 0);
    for (size_t i = 1; i < positions.size(); ++i) EXPECT_NE(positions[i], positions[i - 1]);
    std::set<int32_t> distinct(positions.begin(), positions.end());
    EXPECT_EQ(distinct, (std::set<int32_t>{0, 1, 2}));
  }
}

TEST(ChooseSlidePosition, PlainRandomWithOneEntryShowsItAgain) {
  Random random(3);
  StringList list = L({u"only"});
  EXPECT_EQ(Walk(list, SlideCursor{0, 1, 0}, 3, random), (std::vector<int32_t>{0, 0, 0}));
}

}  // namespace
}  // namespace glimm
