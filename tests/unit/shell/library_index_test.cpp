// The library index file: what comes back is what was written, and a file the disk damaged, one
// of another program or version, or one of another list is refused, never half read.

#include "shell/library_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/file_system.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

// The head's end in an encoded index, from the sizes its header gives: the parts of the paths'
// folders (4 bytes an end, 2 a unit), the runs (8), the name ends (4) and the names (1).
size_t HeadEnd(const std::vector<uint8_t>& bytes) {
  auto count = [&bytes](size_t at) {
    size_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<size_t>(bytes[at + i]) << (8 * i);
    return value;
  };
  return 44 + 4 * count(28) + 2 * count(32) + 8 * count(36) + 4 * count(20) + count(40);
}

LibraryIndex SampleIndex(uint64_t key) {
  LibraryIndex index;
  index.listKey = key;
  index.paths = {u"E:\\写真\\2024\\桜.jpg", u"E:\\写真\\b.png", u""};
  index.entries = {
      {4'812'345, 133'500'000'000'000'000, 0x58A1'6C20, 4032, 3024, 6, 133'499'000'000'000'000},
      {12, -5, -1, 0, 0, 0, -1},
      {0, 0, int64_t{1} << 32, 0, 0, 0, -1},
  };
  index.folders = {{u"E:\\写真",
                    0,
                    {{u"2024", true, false, 0, 133'400'000'000'000'000}, {u"b.png", false, false, 12, -5}}},
                   {u"E:\\写真\\2024", 133'400'000'000'000'000, {{u"桜.jpg", false, false, 4'812'345, 7}}},
                   {u"E:\\写真\\link", 5, {{u"loop", true, true, 0, 9}}}};
  return index;
}

TEST(LibraryIndex, WhatIsReadIsWhatWasWritten) {
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  for (const LibraryIndex& index : {SampleIndex(key), LibraryIndex{key, {}, {}, {}}}) {
    IndexRefusal why = IndexRefusal::Torn;
    const std::optional<LibraryIndex> back = DecodeLibraryIndex(EncodeLibraryIndex(index), key, &why);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, index);
    EXPECT_EQ(why, IndexRefusal::None);
    // The entries first, the folders after, from the same bytes.
    const std::vector<uint8_t> bytes = EncodeLibraryIndex(index);
    std::optional<LibraryIndex> entries = DecodeLibraryIndex(bytes, key, nullptr, false);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->paths, index.paths);
    EXPECT_EQ(entries->entries, index.entries);
    EXPECT_TRUE(entries->folders.empty());
    const std::optional<std::vector<IndexFolder>> folders = DecodeLibraryIndexFolders(bytes, *entries);
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(*folders, index.folders);
  }
}

TEST(LibraryIndex, ADamagedForeignOtherVersionOrOtherListsIndexIsRefused) {
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  const std::vector<uint8_t> good = EncodeLibraryIndex(SampleIndex(key));
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  auto setVersion = [](uint32_t version) {
    return Damage([version](std::vector<uint8_t>& b) {
      for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<uint8_t>(version >> (8 * i));
    });
  };
  struct Case {
    const char* name;
    Damage damage;
    uint64_t key;
    IndexRefusal why;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, key, IndexRefusal::Empty},
      {"another program's file", [](auto& b) { b[0] = 'P'; }, key, IndexRefusal::Foreign},
      {"a text file",
       [](auto& b) {
         b.assign({'[', 'I', 'm', 'g', ']'});
       },
       key, IndexRefusal::Foreign},
      {"older", setVersion(kLibraryIndexVersion - 1), key, IndexRefusal::Older},
      {"newer", setVersion(kLibraryIndexVersion + 1), key, IndexRefusal::Newer},
      {"torn in the header", [](auto& b) { b.resize(10); }, key, IndexRefusal::Torn},
      {"torn in an entry", [](auto& b) { b.resize(b.size() / 2); }, key, IndexRefusal::Torn},
      {"torn before the checksum", [](auto& b) { b.resize(b.size() - 3); }, key, IndexRefusal::Torn},
      {"a byte changed", [](auto& b) { b[40] ^= 0x10; }, key, IndexRefusal::Torn},
      {"the head's count of runs changed", [](auto& b) { b[36] ^= 0x01; }, key, IndexRefusal::Torn},
      {"a version 3 file", setVersion(3), key, IndexRefusal::Older},
      {"bytes added", [](auto& b) { b.push_back(0); }, key, IndexRefusal::Torn},
      {"another folder list", [](auto&) {}, ListKey(true, {u"E:\\写真", u"F:\\"}, 0, 0),
       IndexRefusal::OtherList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    IndexRefusal why = IndexRefusal::None;
    EXPECT_FALSE(DecodeLibraryIndex(bytes, c.key, &why).has_value());
    EXPECT_EQ(why, c.why);
  }
}

// The show starts from the head alone: its paths come back from the head without the rest, and a
// head the disk damaged, of another version or of another list is refused.
TEST(LibraryIndex, ThePathsComeFromTheHeadAlone) {
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  const LibraryIndex index = SampleIndex(key);
  const std::vector<uint8_t> good = EncodeLibraryIndex(index);
  const size_t headEnd = HeadEnd(good);
  ASSERT_LT(headEnd + 8, good.size());
  const std::vector<String> paths = index.paths.Strings();
  struct Case {
    const char* name;
    size_t size;  // of the bytes given
    size_t flip;  // a byte changed there, when below size
    uint64_t key;
    IndexRefusal why;
  } cases[] = {
      {"the whole file", good.size(), good.size(), key, IndexRefusal::None},
      {"the head and its checksum", headEnd + 8, good.size(), key, IndexRefusal::None},
      {"a byte changed after the head", good.size(), headEnd + 10, key, IndexRefusal::None},
      {"torn before the head's checksum", headEnd + 4, good.size(), key, IndexRefusal::Torn},
      {"a byte changed in the head", good.size(), 44, key, IndexRefusal::Torn},
      {"a version changed", good.size(), 8, key, IndexRefusal::Newer},
      {"another list", good.size(), good.size(), key + 1, IndexRefusal::OtherList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.size));
    if (c.flip < bytes.size()) bytes[c.flip] ^= 0x10;
    IndexRefusal why = IndexRefusal::Empty;
    const std::optional<SlidePaths> back = DecodeLibraryIndexPaths(bytes.data(), bytes.size(), c.key, &why);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(back.has_value(), c.why == IndexRefusal::None);
    if (back) {
      EXPECT_EQ(back->Strings(), paths);
    }
  }
}

// A count that the file's damage made huge (with a checksum that fits) asks for no memory the
// bytes cannot describe.
TEST(LibraryIndex, ACountLargerThanTheFileIsRefusedBeforeAnythingIsMade) {
  const uint64_t key = ListKey(false, {}, 0, 0);
  std::vector<uint8_t> bytes = EncodeLibraryIndex(LibraryIndex{key, {}, {}, {}});
  bytes.resize(bytes.size() - 8);
  const size_t headEnd = HeadEnd(bytes);
  for (int i = 0; i < 4; ++i) bytes[20 + i] = 0xFF;  // entries: 2^32 - 1
  // Both checksums made to fit: the head's and the whole file's.
  const uint64_t head = LibraryIndexChecksum(bytes.data(), headEnd);
  for (int i = 0; i < 8; ++i) bytes[headEnd + static_cast<size_t>(i)] = static_cast<uint8_t>(head >> (8 * i));
  const uint64_t hash = LibraryIndexChecksum(bytes.data(), bytes.size());
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(hash >> (8 * i)));
  IndexRefusal why = IndexRefusal::None;
  EXPECT_FALSE(DecodeLibraryIndex(bytes, key, &why).has_value());
  EXPECT_EQ(why, IndexRefusal::Torn);
}

// The header gives the size of every part of the head; a size the disk changed, or parts whose
// checksums were made to fit but that do not fit together, are refused before the show starts
// from them, by the head alone and by the whole file.
TEST(LibraryIndex, AHeadWhoseSizesOrPartsDoNotFitIsRefused) {
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  const std::vector<uint8_t> good = EncodeLibraryIndex(SampleIndex(key));
  const size_t headEnd = HeadEnd(good);
  auto number = [](std::vector<uint8_t>& b, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return value;
  };
  auto set = [](std::vector<uint8_t>& b, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  // Both checksums made to fit again, the head's where it was.
  auto resign = [headEnd](std::vector<uint8_t>& b) {
    const uint64_t head = LibraryIndexChecksum(b.data(), headEnd);
    for (size_t i = 0; i < 8; ++i) b[headEnd + i] = static_cast<uint8_t>(head >> (8 * i));
    const uint64_t whole = LibraryIndexChecksum(b.data(), b.size() - 8);
    for (size_t i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<uint8_t>(whole >> (8 * i));
  };
  std::vector<uint8_t> copy = good;
  const size_t directories = number(copy, 28), units = number(copy, 32), runs = number(copy, 36),
               entries = number(copy, 20);
  const size_t unitsAt = 44 + 4 * directories, runsAt = unitsAt + 2 * units, nameEndsAt = runsAt + 8 * runs;
  ASSERT_EQ(directories, 3u);
  ASSERT_EQ(entries, 3u);
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* name;
    Damage damage;
  } cases[] = {
      {"one entry more", [&](auto& b) { set(b, 20, number(b, 20) + 1); }},
      {"one listed folder more", [&](auto& b) { set(b, 24, number(b, 24) + 1); }},
      {"one folder of the paths fewer", [&](auto& b) { set(b, 28, number(b, 28) - 1); }},
      {"one unit of the folders more", [&](auto& b) { set(b, 32, number(b, 32) + 1); }},
      {"one run fewer", [&](auto& b) { set(b, 36, number(b, 36) - 1); }},
      {"a byte of the names more", [&](auto& b) { set(b, 40, number(b, 40) + 1); }},
      {"a folder that ends past the units, signed anew",
       [&](auto& b) {
         set(b, 44, static_cast<uint32_t>(units + 1));
         resign(b);
       }},
      {"folders that end before they begin, signed anew",
       [&](auto& b) {
         set(b, 48, number(b, 44) - 1);
         resign(b);
       }},
      {"a run of no folder, signed anew",
       [&](auto& b) {
         set(b, runsAt + 8 * (runs - 1) + 4, static_cast<uint32_t>(directories));
         resign(b);
       }},
      {"a name that ends past the names, signed anew",
       [&](auto& b) {
         set(b, nameEndsAt + 4 * (entries - 1), number(b, nameEndsAt + 4 * (entries - 1)) + 1);
         resign(b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    IndexRefusal why = IndexRefusal::None;
    EXPECT_FALSE(DecodeLibraryIndexPaths(bytes.data(), bytes.size(), key, &why).has_value());
    EXPECT_EQ(why, IndexRefusal::Torn);
    why = IndexRefusal::None;
    EXPECT_FALSE(DecodeLibraryIndex(bytes, key, &why).has_value());
    EXPECT_EQ(why, IndexRefusal::Torn);
  }
  // A listing of the rest whose parts do not fit, signed anew: the head is good, the rest is not.
  std::vector<uint8_t> bytes = good;
  const size_t firstListing = headEnd + 8 + 44 * entries;
  const size_t pathUnits = number(bytes, firstListing);
  const size_t listingEndsAt = firstListing + 4 + 2 * pathUnits + 8 + 4 + 4;
  set(bytes, listingEndsAt, 1000);
  resign(bytes);
  EXPECT_TRUE(DecodeLibraryIndexPaths(bytes.data(), bytes.size(), key).has_value());
  IndexRefusal why = IndexRefusal::None;
  EXPECT_FALSE(DecodeLibraryIndex(bytes, key, &why).has_value());
  EXPECT_EQ(why, IndexRefusal::Torn);
  EXPECT_FALSE(DecodeLibraryIndexFolders(bytes, key).has_value());
}

// An index larger than the pieces it is written in: the file is the same bytes as the index
// encoded whole, its head is read from the file alone, and a file torn in its head or after it
// is refused where it is torn.
TEST(LibraryIndex, AnIndexWrittenInPiecesReadsBackFromTheFile) {
  test::TempFolder folder;
  const String file = folder.Path("Zelvan/Glimm64S/Library/big.idx");
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  LibraryIndex index;
  index.listKey = key;
  for (int f = 0; f < 40; ++f) {
    const String path = u"E:\\写真\\f" + IntToString(f);
    IndexFolder listing{path, f, {}};
    for (int i = 0; i < 250; ++i) {
      const String name = u"p" + IntToString(i) + u".jpg";
      index.paths.Add(path + u"\\" + name);
      index.entries.push_back(IndexEntry{static_cast<uint64_t>(i), f * 1000 + i, i, 0, 0, 0, -1});
      listing.entries.Add(DirEntry{name, false, false, static_cast<uint64_t>(i), f * 1000 + i});
    }
    index.folders.push_back(std::move(listing));
  }
  const std::vector<uint8_t> encoded = EncodeLibraryIndex(index);
  ASSERT_GT(encoded.size(), size_t{3} << 16) << "more than a few of the pieces it is written in";
  ASSERT_TRUE(WriteLibraryIndex(file, index));
  EXPECT_TRUE(ReadFileBytes(file) == encoded);
  EXPECT_EQ(ReadLibraryIndex(file, key), index);
  IndexRefusal why = IndexRefusal::Empty;
  const std::optional<SlidePaths> paths = ReadLibraryIndexPaths(file, key, &why);
  EXPECT_EQ(why, IndexRefusal::None);
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(*paths, index.paths);
  const size_t headEnd = HeadEnd(encoded);
  struct Case {
    const char* name;
    size_t size;
    IndexRefusal head;
    IndexRefusal whole;
  } cases[] = {
      {"torn in the names", headEnd - 100, IndexRefusal::Torn, IndexRefusal::Torn},
      {"torn in the head's checksum", headEnd + 4, IndexRefusal::Torn, IndexRefusal::Torn},
      {"torn after the head", headEnd + 8 + 1000, IndexRefusal::None, IndexRefusal::Torn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(
        "Zelvan/Glimm64S/Library/big.idx",
        std::vector<uint8_t>(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(c.size)));
    why = IndexRefusal::Empty;
    EXPECT_EQ(ReadLibraryIndexPaths(file, key, &why).has_value(), c.head == IndexRefusal::None);
    EXPECT_EQ(why, c.head);
    why = IndexRefusal::Empty;
    EXPECT_FALSE(ReadLibraryIndex(file, key, &why).has_value());
    EXPECT_EQ(why, c.whole);
  }
}

TEST(LibraryIndex, TheListKeyFollowsWhatTheListsOrderDependsOn) {
  const std::vector<String> lines{u"E:\\a", u"E:\\b"};
  const uint64_t folders = ListKey(true, lines, 0, 0);
  EXPECT_EQ(folders, ListKey(true, lines, 2, 1)) << "a folder list is never sorted";
  EXPECT_NE(folders, ListKey(false, lines, 0, 0));
  EXPECT_NE(folders, ListKey(true, {u"E:\\b", u"E:\\a"}, 0, 0));
  EXPECT_NE(folders, ListKey(true, {u"E:\\a", u"E:\\b", u""}, 0, 0));
  EXPECT_NE(ListKey(true, {u"E:\\ab"}, 0, 0), ListKey(true, {u"E:\\a", u"b"}, 0, 0));
  EXPECT_NE(ListKey(false, lines, 1, 0), ListKey(false, lines, 2, 0));
  EXPECT_NE(ListKey(false, lines, 2, 0), ListKey(false, lines, 2, 1));
  EXPECT_EQ(ListKey(false, lines, 0, 0), ListKey(false, lines, 0, 1)) << "an unsorted list has no direction";
}

TEST(LibraryIndex, EachListFileHasItsOwnIndexFileInTheLocalFolder) {
  const String a =
      LibraryIndexFile(u"C:\\Users\\me\\AppData\\Local", u"Zelvan\\Glimm64S", u"C:\\w\\ImgSlst2.lst");
  EXPECT_EQ(a.rfind(u"C:\\Users\\me\\AppData\\Local\\Zelvan\\Glimm64S\\Library\\", 0), 0u) << StringToUtf8(a);
  EXPECT_EQ(ExtractFileExt(a), u".idx");
  EXPECT_EQ(
      a, LibraryIndexFile(u"C:\\Users\\me\\AppData\\Local\\", u"Zelvan\\Glimm64S", u"c:\\W\\imgslst2.LST"));
  EXPECT_NE(a,
            LibraryIndexFile(u"C:\\Users\\me\\AppData\\Local", u"Zelvan\\Glimm64S", u"C:\\w\\ImgSlst1.lst"));
  EXPECT_NE(a,
            LibraryIndexFile(u"C:\\Users\\me\\AppData\\Local", u"Zelvan\\Glimm64S", u"D:\\w\\ImgSlst2.lst"));
}

TEST(LibraryIndex, TheFileIsReplacedWholeAndAMissingOrDamagedOneReadsAsNone) {
  test::TempFolder folder;
  const String file = folder.Path("Zelvan/Glimm64S/Library/0123.idx");
  const uint64_t key = ListKey(true, {u"E:\\写真"}, 0, 0);
  IndexRefusal why = IndexRefusal::None;
  EXPECT_FALSE(ReadLibraryIndex(file, key, &why).has_value());
  EXPECT_EQ(why, IndexRefusal::Empty);
  ASSERT_TRUE(WriteLibraryIndex(file, SampleIndex(key)));
  LibraryIndex second = SampleIndex(key);
  std::vector<String> fewer = second.paths.Strings();
  fewer.pop_back();
  second.paths = SlidePaths(fewer);
  second.entries.pop_back();
  ASSERT_TRUE(WriteLibraryIndex(file, second));
  EXPECT_EQ(ReadLibraryIndex(file, key), second);
  int files = 0;
  ListDirectory(ExtractFileDir(file), [&](const DirEntry&) { ++files; });
  EXPECT_EQ(files, 1) << "no temporary file is left beside the index";
  std::string bytes = folder.Get("Zelvan/Glimm64S/Library/0123.idx");
  bytes.resize(bytes.size() - 1);
  folder.Put("Zelvan/Glimm64S/Library/0123.idx", bytes);
  EXPECT_FALSE(ReadLibraryIndex(file, key, &why).has_value());
  EXPECT_EQ(why, IndexRefusal::Torn);
}

}  // namespace
}  // namespace glimm
