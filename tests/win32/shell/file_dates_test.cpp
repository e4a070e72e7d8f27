#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
}  // namespace glimm
