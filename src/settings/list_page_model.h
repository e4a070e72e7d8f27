#pragma once

// The lists of the picture and music pages: entries, selection, sorting, moves, and the rules
// for files dropped from the shell.

#include <functional>
#include <vector>

#include "core/text.h"
#include "settings/sound_devices.h"

namespace glimm {

// Letter-case-insensitive key of an entry (letters of every script fold), for "already listed";
// the sorted order is CompareEntries of settings/entry_collation.h.
String EntryKey(StringView entry);

// One list box: entries with their selection and the entry that has the focus.
class EntryList {
 public:
  const std::vector<String>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Sorted() const { return sorted_; }
  // Switching sorting on sorts the entries; switching it off keeps their order.
  void SetSorted(bool sorted);

  // Appends, or inserts at its sorted place when the list is sorted.
  void Add(const String& entry);
  void Assign(const std::vector<String>& entries);
  bool Contains(StringView entry) const;
  void Clear();

  bool IsSelected(int index) const;
  void SetSelected(int index, bool selected);
  void SelectOnly(int index);
  int SelectedCount() const;
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index) { current_ = index; }

  // Removes the selected entries, visiting them from the last to the first.
  void DeleteSelected();
  // Moves the focused entry one place; false (no change) unless exactly one entry is selected
  // and the move stays inside the list.
  bool MoveUp();
  bool MoveDown();

  // Bumped on every change of the entries, so a view refills its list box only when needed.
  unsigned Revision() const { return revision_; }

 private:
  bool Move(int from, int to);
  void Changed() { ++revision_; }

  std::vector<String> items_;
  std::vector<bool> selected_;
  int current_ = -1;
  bool sorted_ = false;
  unsigned revision_ = 0;
};

// The music kinds the devices can play; the extension is compared without regard to case.
bool IsMusicFile(StringView fileName, const SoundDeviceCounts& devices);
// Filter of the music file dialog ("description|pattern|..."); empty when there is no device.
String MusicFileFilter(const SoundDeviceCounts& devices);

enum class DropCollectMode { Files = 0, Folders = 1 };

// Longest dropped name that is taken; longer names are skipped.
inline constexpr size_t kMaxDroppedNameLength = 255;

struct PathQueries {
  std::function<bool(const String&)> fileExists;
  std::function<bool(const String&)> directoryExists;
};
// The file system's own answers (core/file_system.h).
PathQueries RealPathQueries();

// The names a drop contributes: in Files mode existing files, in Folders mode existing folders
// and the folders of existing files; each name once, in drop order.
std::vector<String> CollectDroppedFiles(const std::vector<String>& dropped, DropCollectMode mode,
                                        const PathQueries& paths);

}  // namespace glimm
