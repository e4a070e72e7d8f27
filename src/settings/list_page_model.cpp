/*
 * Keeps a list's entries with a selection flag for each and a focused index, and decides which
 * files may join it. Items and flags are parallel vectors, so inserting, deleting and sorting must
 * treat both alike. Changes to the entries bump the revision, while selection changes alone do
 * not. Order comes from CompareEntries, but sameness comes from EntryKey. Path checks are passed
 * in as functions, so collecting drops does not depend on the real file system.
 */
#include "settings/list_page_model.h"

#include <algorithm>
#include <unordered_set>

#include "core/file_system.h"
#include "settings/entry_collation.h"

namespace glimm {

String EntryKey(StringView entry) { return EntryCaseKey(entry); }

namespace {

bool EntryLess(const String& a, const String& b) { return CompareEntries(a, b) < 0; }

}  // namespace

void EntryList::SetSorted(bool sorted) {
  if (sorted_ == sorted) return;
  sorted_ = sorted;
  if (!sorted_) return;
  // Keep the selection with its entries while they are reordered.
  std::vector<std::pair<String, bool>> rows;
  rows.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) rows.emplace_back(items_[i], selected_[i]);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return EntryLess(a.first, b.first); });
  for (size_t i = 0; i < rows.size(); ++i) {
    items_[i] = rows[i].first;
    selected_[i] = rows[i].second;
  }
  // The old index would now point at a different entry, so the focus is dropped.
  current_ = -1;
  Changed();
}

void EntryList::Add(const String& entry) {
  auto at = items_.end();
  // The binary search relies on items_ being in EntryLess order; an equal entry goes after those
  // already there.
  if (sorted_) at = std::upper_bound(items_.begin(), items_.end(), entry, EntryLess);
  // Taken before the insertion, which invalidates the iterator.
  const auto index = at - items_.begin();
  items_.insert(at, entry);
  selected_.insert(selected_.begin() + index, false);
  // Keeps the focus on its entry: with focus 2, inserting at 2 makes it 3. No focus, -1, stays -1.
  if (current_ >= index) ++current_;
  Changed();
}

void EntryList::Assign(const std::vector<String>& entries) {
  // Empties items_ first, so the argument must not be this list's own Items(). The revision rises
  // here and again below, so a view should test for a different value, not a step of one.
  Clear();
  if (!sorted_) {
    items_ = entries;
    selected_.assign(items_.size(), false);
  } else {
    items_ = entries;
    std::stable_sort(items_.begin(), items_.end(), EntryLess);
    selected_.assign(items_.size(), false);
  }
  Changed();
}

bool EntryList::Contains(StringView entry) const {
  const String key = EntryKey(entry);
  // Builds a key for each item visited, so a call costs time linear in the list.
  return std::any_of(items_.begin(), items_.end(), [&](const String& item) { return EntryKey(item) == key; });
}

void EntryList::Clear() {
  items_.clear();
  selected_.clear();
  current_ = -1;
  Changed();
}

bool EntryList::IsSelected(int index) const {
  return index >= 0 && index < Count() && selected_[static_cast<size_t>(index)];
}

void EntryList::SetSelected(int index, bool selected) {
  if (index >= 0 && index < Count()) selected_[static_cast<size_t>(index)] = selected;
}

void EntryList::SelectOnly(int index) {
  std::fill(selected_.begin(), selected_.end(), false);
  SetSelected(index, true);
  // Stored even when out of range, so -1 clears both selection and focus.
  current_ = index;
}

int EntryList::SelectedCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void EntryList::DeleteSelected() {
  bool any = false;
  // Going backwards, an erase shifts only entries already visited.
  for (int i = Count() - 1; i >= 0; --i) {
    if (!selected_[static_cast<size_t>(i)]) continue;
    items_.erase(items_.begin() + i);
    selected_.erase(selected_.begin() + i);
    any = true;
  }
  if (!any) return;
  // The focus keeps its position, not its entry: five entries with focus 4, two deleted, gives 2.
  // An emptied list gives -1.
  current_ = std::min(current_, Count() - 1);
  Changed();
}

bool EntryList::Move(int from, int to) {
  // The callers have checked both indexes. The flags need no swap because SelectOnly rebuilds
  // them.
  std::swap(items_[static_cast<size_t>(from)], items_[static_cast<size_t>(to)]);
  SelectOnly(to);
  Changed();
  return true;
}

bool EntryList::MoveUp() {
  if (SelectedCount() != 1) return false;
  // SetCurrentIndex stores any value, so both ends are checked here.
  if (current_ <= 0 || current_ >= Count()) return false;
  return Move(current_, current_ - 1);
}

bool EntryList::MoveDown() {
  if (SelectedCount() != 1) return false;
  if (current_ < 0 || current_ >= Count() - 1) return false;
  return Move(current_, current_ + 1);
}

bool IsMusicFile(StringView fileName, const SoundDeviceCounts& devices) {
  const String ext = AsciiUpper(ExtractFileExt(fileName));
  if (devices.wave > 0) {
    if (ext == u".WAV" || ext == u".MP3" || ext == u".WMA") return true;
    // A substring test, so .aif, .aiff and .aifc all pass.
    if (ext.find(u".AIF") != String::npos) return true;
  }
  if (devices.midi > 0) {
    if (ext == u".MID" || ext == u".RMI") return true;
  }
  return false;
}

String MusicFileFilter(const SoundDeviceCounts& devices) {
  if (devices.wave > 0 && devices.midi > 0) {
    return u"MUSICファイル(*.mp3,*.wav,*.wma,*.aiff,*.mid)|*.mp3;*.wav;*.wma;*.aiff;*.mid;*.rmi|"
           u"MP3ファイル(*.mp3)|*.mp3|WAVEファイル(*.wav)|*.wav|WMAファイル(*.wma)|*.wma|"
           u"AIFFファイル(*.aiff)|*.aif*|MIDIファイル(*.mid)|*.mid;*.rmi|";
  }
  if (devices.midi > 0) return u"MIDIファイル(*.mid)|*.mid;*.rmi|";
  if (devices.wave > 0) {
    return u"MUSICファイル(*.mp3,*.wav,*.wma,*.aiff,*.mid)|*.mp3;*.wav;*.wma;*.aiff|"
           u"MP3ファイル(*.mp3)|*.mp3|WAVEファイル(*.wav)|*.wav|WMAファイル(*.wma)|*.wma|"
           u"AIFFファイル(*.aiff)|*.aif*|";
  }
  return String();
}

PathQueries RealPathQueries() {
  return PathQueries{[](const String& p) { return FileExists(p); },
                     [](const String& p) { return DirectoryExists(p); }};
}

std::vector<String> CollectDroppedFiles(const std::vector<String>& dropped, DropCollectMode mode,
                                        const PathQueries& paths) {
  std::vector<String> collected;
  std::unordered_set<String> seen;  // keys of the collected names: thousands of names stay fast
  auto add = [&](const String& name) {
    // The insertion succeeds only for a new key, so the first spelling wins: after C:\A.jpg,
    // c:\a.JPG is ignored.
    if (seen.insert(EntryKey(name)).second) collected.push_back(name);
  };
  for (const String& name : dropped) {
    // A name of 255 code units is taken, one of 256 is skipped.
    if (name.empty() || name.size() > kMaxDroppedNameLength) continue;
    if (mode == DropCollectMode::Folders) {
      // A file contributes its parent folder, so two files from one folder add it once. Names that
      // are neither folder nor file add nothing.
      if (paths.directoryExists(name))
        add(name);
      else if (paths.fileExists(name))
        add(ExtractFileDir(name));
    } else if (paths.fileExists(name)) {
      // A folder dropped in Files mode is skipped, not searched for files.
      add(name);
    }
  }
  return collected;
}

}  // namespace glimm
