#include "shell/slide_list.h"

#include <algorithm>
#include <utility>

#include "shell/wildcard.h"

namespace glimm {

const std::vector<String>& PictureMasks() {
  static const std::vector<String> masks{u"*.jp*",  u"*.bmp",  u"*.dib", u"*.gif", u"*.png",
                                         u"*.webp", u"*.tif*", u"*.ico", u"*.heic"};
  return masks;
}

namespace {

struct FileSortItem {
  String path;
  int64_t age = -1;  // FileAgeOrder: DOS dates compare as unsigned, so 2044 on comes after 2043
};

void SortItems(std::vector<FileSortItem>& items, int32_t sortKey, bool descending) {
  auto byName = [](const FileSortItem& a, const FileSortItem& b) { return a.path < b.path; };
  auto byAge = [](const FileSortItem& a, const FileSortItem& b) { return a.age < b.age; };
  if (sortKey == 1) {
    if (descending)
      std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return byName(b, a); });
    else
      std::sort(items.begin(), items.end(), byName);
  } else {
    if (descending)
      std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return byAge(b, a); });
    else
      std::sort(items.begin(), items.end(), byAge);
  }
}

// One file of a folder walk: its folder in the walk's table, its name in the walk's block of
// names, its facts and the masks (bit i for mask i) that its name matches. No path of its own
// lives through the walk: a tree of 100,000 files would hold 100,000 strings.
struct FoundFile {
  uint32_t folder = 0;
  uint32_t nameAt = 0;
  uint32_t nameSize = 0;
  uint32_t maskBits = 0;
  uint64_t size = 0;
  int64_t writeTime = 0;
};

struct TreeWalk {
  std::vector<String> folders;  // each with its trailing backslash
  String names;
  std::vector<FoundFile> found;

  void Clear() {
    folders.clear();
    names.clear();
    found.clear();
  }
};

// A mask of the form "*LITERAL" or "*LITERAL*" (all the picture masks) tested on a case-folded
// name without the general matcher; any other mask takes WildcardMatch.
struct CompiledMask {
  String mask;
  String literal;  // case-folded, without the stars
  enum class Kind { EndsWith, Contains, General } kind = Kind::General;
};

String FoldAscii(StringView text) { return AsciiLower(text); }

std::vector<CompiledMask> CompileMasks() {
  std::vector<CompiledMask> compiled;
  for (const String& mask : PictureMasks()) {
    CompiledMask c;
    c.mask = mask;
    const bool simple = mask.size() >= 2 && mask.front() == u'*' &&
                        mask.find_first_of(u"*?", 1) >= mask.size() - 1 &&
                        mask.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz.*", 0) == String::npos;
    if (simple) {
      const bool trailingStar = mask.back() == u'*';
      c.literal = FoldAscii(mask.substr(1, mask.size() - (trailingStar ? 2 : 1)));
      c.kind = trailingStar ? CompiledMask::Kind::Contains : CompiledMask::Kind::EndsWith;
    }
    compiled.push_back(std::move(c));
  }
  return compiled;
}

char16_t FoldUnit(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Whether `folded` (already lower case) occurs in `name` at `at`, ignoring the case of the
// name's ASCII letters.
bool FoldedAt(const String& name, size_t at, const String& folded) {
  for (size_t i = 0; i < folded.size(); ++i)
    if (FoldUnit(name[at + i]) != folded[i]) return false;
  return true;
}

uint32_t MatchingMasks(const std::vector<CompiledMask>& masks, const String& name) {
  // The picture masks hold only ASCII letters, so folding the name's ASCII letters is enough
  // for them; other letters of the name can only meet a '*'.
  uint32_t bits = 0;
  for (size_t i = 0; i < masks.size(); ++i) {
    const CompiledMask& m = masks[i];
    const size_t n = m.literal.size();
    bool match = false;
    switch (m.kind) {
      case CompiledMask::Kind::EndsWith:
        match = name.size() >= n && FoldedAt(name, name.size() - n, m.literal);
        break;
      case CompiledMask::Kind::Contains:
        for (size_t at = 0; !match && at + n <= name.size(); ++at) match = FoldedAt(name, at, m.literal);
        break;
      case CompiledMask::Kind::General:
        match = WildcardMatch(m.mask, name);
        break;
    }
    if (match) bits |= 1u << i;
  }
  return bits;
}

// Depth-first: a subfolder's files are inserted where the subfolder's own entry is met, so one
// walk gives every mask's order at once (a per-mask walk would visit the tree nine times).
// False when the folder cannot be opened.
bool WalkTree(const String& folder, const ShowFiles& files, const std::vector<CompiledMask>& masks,
              TreeWalk& walk) {
  const auto folderAt = static_cast<uint32_t>(walk.folders.size());
  walk.folders.push_back(IncludeTrailingBackslash(folder));
  return files.listDirectory(folder, [&](const DirEntry& entry) {
    if (entry.isDirectory) {
      if (!entry.isDirectoryLink) WalkTree(walk.folders[folderAt] + entry.name, files, masks, walk);
      return;
    }
    const uint32_t bits = MatchingMasks(masks, entry.name);
    if (bits == 0) return;
    FoundFile file;
    file.folder = folderAt;
    file.nameAt = static_cast<uint32_t>(walk.names.size());
    file.nameSize = static_cast<uint32_t>(entry.name.size());
    file.maskBits = bits;
    file.size = entry.size;
    file.writeTime = entry.writeTime;
    walk.names += entry.name;
    walk.found.push_back(file);
  });
}

// Order-statistics tree over the positions still remaining: finds the a-th remaining entry and
// removes it in O(log n), so a shuffle of 100,000 entries does not move the list n^2/2 times.
class RemainingPositions {
 public:
  explicit RemainingPositions(size_t n) : tree_(n + 1, 0) {
    for (size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      size_t parent = i + (i & (~i + 1));
      if (parent <= n) tree_[parent] += tree_[i];
    }
    step_ = 1;
    while (step_ * 2 <= n) step_ *= 2;
  }

  // Removes and returns the position of the a-th (from 0) remaining entry.
  size_t TakeNth(size_t a) {
    size_t pos = 0;
    size_t rest = a + 1;
    for (size_t step = step_; step > 0; step /= 2) {
      if (pos + step < tree_.size() && tree_[pos + step] < rest) {
        pos += step;
        rest -= tree_[pos];
      }
    }
    for (size_t i = pos + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
    return pos;  // pos + 1 in the tree's 1-based numbering
  }

 private:
  std::vector<size_t> tree_;
  size_t step_ = 1;
};

}  // namespace

StringList LoadSortedList(const String& listFile, int32_t sortKey, int32_t descending,
                          const ShowFiles& files) {
  StringList list;
  if (files.fileExists(listFile)) list = files.readLines(listFile);
  if (list.empty() || sortKey == 0) return list;

  std::vector<FileSortItem> items;
  items.reserve(list.size());
  for (const String& path : list) {
    // A file exists whatever its date; one the DOS date cannot hold is still sorted by name,
    // and by date before or after all others.
    if (!files.fileExists(path)) continue;
    items.push_back(FileSortItem{path, sortKey == 1 ? 0 : files.fileAge(path)});
  }
  if (items.empty()) return list;

  SortItems(items, sortKey, descending != 0);
  StringList sorted;
  sorted.reserve(items.size());
  for (auto& item : items) sorted.push_back(std::move(item.path));
  return sorted;
}

void ScanFolderEntries(const StringList& folders, SlidePaths& paths, std::vector<IndexEntry>& facts,
                       const ShowFiles& files, StringList* unopened) {
  const size_t maskCount = PictureMasks().size();
  const std::vector<CompiledMask> masks = CompileMasks();
  TreeWalk walk;
  String path;
  for (const String& folder : folders) {
    // A blank line would name the root of the current drive; it names no picture folder.
    if (Trim(folder).empty()) continue;
    walk.Clear();
    if (!WalkTree(folder, files, masks, walk) && unopened) unopened->push_back(folder);
    // The names' units as bytes: most of them one byte each.
    paths.Reserve(paths.size() + walk.found.size(), paths.Names().size() + walk.names.size());
    if (facts.size() + walk.found.size() > facts.capacity())
      facts.reserve(std::max(facts.size() + walk.found.size(), facts.capacity() * 3 / 2));
    for (size_t mask = 0; mask < maskCount; ++mask) {
      const uint32_t bit = 1u << mask;
      for (const FoundFile& file : walk.found) {
        if (!(file.maskBits & bit)) continue;
        path.assign(walk.folders[file.folder]);
        path.append(walk.names, file.nameAt, file.nameSize);
        paths.Add(path);
        IndexEntry entry;
        entry.size = file.size;
        entry.writeTime = file.writeTime;
        facts.push_back(entry);
      }
    }
  }
}

void ScanFolders(const StringList& folders, StringList& target, const ShowFiles& files,
                 StringList* unopened) {
  SlidePaths paths;
  std::vector<IndexEntry> facts;
  ScanFolderEntries(folders, paths, facts, files, unopened);
  std::vector<String> found = paths.Strings();
  target.reserve(target.size() + found.size());
  for (String& path : found) target.push_back(std::move(path));
}

namespace {

template <class List>
void ShuffleEntries(List& list, Random& random) {
  const size_t n = list.size();
  if (n == 0) return;
  RemainingPositions remaining(n);
  List shuffled;
  shuffled.reserve(n);
  for (size_t m = n; m > 0; --m) {
    size_t a = static_cast<size_t>(random.Below(static_cast<int32_t>(m)));
    shuffled.push_back(std::move(list[remaining.TakeNth(a)]));
  }
  list = std::move(shuffled);
}

}  // namespace

void ShuffleList(StringList& list, Random& random) { ShuffleEntries(list, random); }

void ShuffleList(std::vector<int32_t>& list, Random& random) { ShuffleEntries(list, random); }

int32_t ChooseSlidePosition(int32_t count, SlideCursor& cursor, Random& random,
                            const std::function<void(int32_t position)>& read,
                            const std::function<void()>& reshuffle) {
  int32_t r = 0;
  if (cursor.order == 0) {
    r = cursor.SlideIndex;
    cursor.SlideIndex = r + 1 < count ? r + 1 : 0;
    read(r);
  } else if (cursor.fUseRandTbl != 0) {
    r = cursor.SlideIndex;
    read(r);
    cursor.SlideIndex = r + 1;
    if (r + 1 >= count) {
      reshuffle();
      cursor.SlideIndex = 0;
    }
  } else {
    // With one entry the rule "never the same twice in a row" cannot hold; it is shown again.
    r = random.Below(count);
    while (count > 1 && r == cursor.SlideIndex) r = random.Below(count);
    cursor.SlideIndex = r;
    read(r);
  }
  return r;
}

int32_t ChooseSlidePosition(StringList& list, int32_t count, SlideCursor& cursor, Random& random,
                            String* path) {
  return ChooseSlidePosition(
      count, cursor, random, [&](int32_t r) { *path = list[static_cast<size_t>(r)]; },
      [&] { ShuffleList(list, random); });
}

}  // namespace glimm
