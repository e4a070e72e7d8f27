#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/file_system.h"
#include "core/wide_win32.h"
#include "support/temp_folder.h"
#include "shell/show_files.h"
#include "shell/slide_list.h"

namespace glimm {
namespace {

using test::TempFolder;

// Gives the file a last-write time in the middle of the given year, far from any time-zone edge.
void SetWriteYear(const TempFolder& folder, const String& name, WORD year) {
  HANDLE file = CreateFileW(WidePtr(folder.File(name)), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SYSTEMTIME when{};
  when.wYear = year;
  when.wMonth = 6;
  when.wDay = 15;
  when.wHour = 12;
  FILETIME stamp{};
  ASSERT_TRUE(SystemTimeToFileTime(&when, &stamp));
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
  CloseHandle(file);
}

TEST(FileDatesTest, DatesADosDateCannotHoldStayInSortedListsInTimeOrder) {
  TempFolder folder;
  const struct {
    const char16_t* name;
    WORD year;
  } files[] = {{u"b-2120.jpg", 2120}, {u"c-2050.jpg", 2050}, {u"d-1975.jpg", 1975}, {u"a-2040.jpg", 2040}};
  std::string lines;
  for (const auto& f : files) {
    folder.Put(f.name, "x");
    SetWriteYear(folder, f.name, f.year);
    lines += StringToUtf8(folder.File(f.name)) + "\r\n";
  }
  folder.Put(u"list.lst", lines);
  const ShowFiles real = RealShowFiles();
  const String list = folder.File(u"list.lst");

  const StringList byName = LoadSortedList(list, 1, 0, real);
  EXPECT_EQ(byName, (StringList{folder.File(u"a-2040.jpg"), folder.File(u"b-2120.jpg"),
                                folder.File(u"c-2050.jpg"), folder.File(u"d-1975.jpg")}));
  const StringList byDate = LoadSortedList(list, 2, 0, real);
  EXPECT_EQ(byDate, (StringList{folder.File(u"d-1975.jpg"), folder.File(u"a-2040.jpg"),
                                folder.File(u"c-2050.jpg"), folder.File(u"b-2120.jpg")}));
  EXPECT_EQ(FileAgeOrder(folder.File(u"d-1975.jpg")), -1);
  EXPECT_EQ(FileAgeOrder(folder.File(u"b-2120.jpg")), int64_t{1} << 32);
}

// A junction (mount point) at `link`, an empty folder made here, to `target`; false where the
// file system does not take one.
bool MakeJunction(const String& link, const String& target) {
  if (!CreateDirectoryW(WidePtr(link), nullptr)) return false;
  HANDLE handle = CreateFileW(WidePtr(link), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  struct {
    DWORD tag;
    WORD dataLength, reserved;
    WORD substituteOffset, substituteLength, printOffset, printLength;
    wchar_t names[1024];
  } buffer{};
  const std::wstring substitute = L"\\??\\" + std::wstring(WidePtr(target));
  buffer.tag = IO_REPARSE_TAG_MOUNT_POINT;
  buffer.substituteLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  buffer.printOffset = static_cast<WORD>(buffer.substituteLength + sizeof(wchar_t));
  std::copy(substitute.begin(), substitute.end(), buffer.names);
  buffer.dataLength = static_cast<WORD>(8 + buffer.printOffset + sizeof(wchar_t));
  DWORD returned = 0;
  const bool made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &buffer, 8u + buffer.dataLength, nullptr,
                                    0, &returned, nullptr);
  CloseHandle(handle);
  return made;
}

bool MakeLink(bool junction, const String& link, const String& target) {
  if (junction) return MakeJunction(link, target);
  constexpr DWORD kAllowUnprivileged = 0x2;  // developer mode
  CreateSymbolicLinkW(WidePtr(link), WidePtr(target), SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged);
  const DWORD attributes = GetFileAttributesW(WidePtr(link));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The folder scan does not walk into links to folders: a loop, a link to a sibling and a link out
// of the tree each leave the tree's own two pictures, each once.
TEST(FolderLinksTest, TheScanDoesNotWalkIntoLinksToFolders) {
  struct Case {
    const char* name;
    const char* link;    // below the tree
    const char* target;  // below the temporary folder
  } cases[] = {
      {"a loop to the tree's own folder", "tree\\sub\\up", "tree"},
      {"a link to a sibling", "tree\\again", "tree\\sub"},
      {"a link out of the tree", "tree\\sub\\out", "outside"},
  };
  int made = 0;
  for (bool junction : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(junction ? "junction: " : "symbolic link: ") + c.name);
      TempFolder folder;
      folder.MakeFile("tree/a.jpg");
      folder.MakeFile("tree/sub/b.jpg");
      folder.MakeFile("outside/c.jpg");
      if (!MakeLink(junction, folder.Path(c.link), folder.Path(c.target))) continue;
      ++made;
      bool listedAsLink = false;
      const String linkName = ExtractFileName(folder.Path(c.link));
      ListDirectory(ExtractFileDir(folder.Path(c.link)), [&](const DirEntry& e) {
        if (e.name == linkName) listedAsLink = e.isDirectory && e.isDirectoryLink;
      });
      EXPECT_TRUE(listedAsLink);
      StringList found;
      ScanFolders(StringList{folder.Path("tree")}, found, RealShowFiles());
      EXPECT_EQ(found, (StringList{folder.Path("tree\\a.jpg"), folder.Path("tree\\sub\\b.jpg")}));
    }
  }
  if (made == 0) GTEST_SKIP() << "this file system makes neither symbolic links nor junctions";
}

}  // namespace
}  // namespace glimm
