/*
 * Holds the sorting and case folding of list entries against Windows itself. One test gives the
 * same paths to a system list box and to EntryList and expects one order from both; the other
 * compares EntryCaseKey for paths that differ in case alone, or in a letter.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "settings/entry_collation.h"
#include "settings/list_page_model.h"

namespace glimm {
namespace {

const wchar_t* Wide(const String& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// A sorted list keeps the order a sorted list box of the system gives the same entries, so the
// list file saved from it has that order too.
TEST(EntryCollationWin32Test, SortedListFollowsTheSystemsSortedListBox) {
  const std::vector<String> entries{
      u"C:\\Fotos\\zebra.jpg", u"C:\\Fotos2\\a.jpg",     u"C:\\Fotos\\_intro.jpg", u"C:\\Fotos\\Apple.jpg",
      u"C:\\Fotos\\^top.jpg",  u"C:\\Fotos\\[2019].jpg", u"C:\\Fotos\\]x.jpg",     u"C:\\Fotos\\7.jpg",
      u"C:\\Fotos\\Émile.jpg", u"C:\\Fotos\\banana.jpg", u"C:\\Фото\\б.jpg",       u"C:\\Фото\\А.jpg"};
  // LBS_HASSTRINGS makes the box keep the text itself, so LB_GETTEXT can return it. The window is
  // never shown.
  HWND box = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(box, nullptr);
  for (const String& entry : entries)
    SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry)));
  std::vector<String> system;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    // LB_GETTEXT takes no buffer size, so the buffer must hold the longest entry with its
    // terminator.
    wchar_t text[MAX_PATH] = {};
    SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    system.emplace_back(reinterpret_cast<const char16_t*>(text));
  }
  DestroyWindow(box);

  EntryList list;
  list.Assign(entries);
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), system);
  // Here sorting is on before the first entry, which tests insertion one by one; the list above
  // was filled first and then sorted.
  EntryList added;
  added.SetSorted(true);
  for (const String& entry : entries) added.Add(entry);
  EXPECT_EQ(added.Items(), system);
}

TEST(EntryCollationWin32Test, AlreadyListedIgnoresCaseInEveryScript) {
  const std::pair<const char16_t*, const char16_t*> same[] = {
      {u"C:\\Bilder\\Über.JPG", u"c:\\bilder\\über.jpg"},
      {u"C:\\Φωτο\\Ελλάδα.png", u"C:\\ΦΩΤΟ\\ΕΛΛΆΔΑ.PNG"},
      {u"C:\\Фото\\Москва.jpg", u"c:\\ФОТО\\МОСКВА.JPG"},
      {u"C:\\ＡＢ\\x.png", u"C:\\ａｂ\\X.PNG"},
      {u"C:\\Ŀ\\Ǆ.gif", u"c:\\ŀ\\ǆ.gif"},
  };
  for (const auto& [a, b] : same) {
    SCOPED_TRACE(StringToUtf8(a));
    EXPECT_EQ(EntryCaseKey(a), EntryCaseKey(b));
  }
  // Only case is folded, so an accent still makes a different entry.
  EXPECT_NE(EntryCaseKey(u"C:\\Bilder\\Uber.jpg"), EntryCaseKey(u"C:\\Bilder\\Über.jpg"));
  // The first name starts with a Latin M, the second with the Cyrillic letter that looks the same.
  EXPECT_NE(EntryCaseKey(u"C:\\Фото\\Mосква.jpg"), EntryCaseKey(u"C:\\Фото\\Москва.jpg"));
}

}  // namespace
}  // namespace glimm
