#pragma once

// The paths of a slide list held compactly: each folder once, in a table, and every entry as its
// folder's number and its name's place in one block of names. A 100,000-entry list takes some
// 3 MB (8 bytes an entry and its name), where a list of strings takes three times that and one
// allocation an entry. Built once and shared, unchanged, by every monitor's show.
//
// Threads: any; a list is built on one thread and only read once it is shared.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/text.h"

namespace glimm {

class SlidePaths {
 public:
  SlidePaths() = default;
  SlidePaths(std::initializer_list<String> paths);
  explicit SlidePaths(const std::vector<String>& paths);

  void Reserve(size_t entries, size_t nameUnits);
  // Appends a path: its folder is the part up to its last backslash (taken from the table when it
  // is the last entry's folder), its name the rest.
  void Add(StringView path);
  // Appends a folder to the table (the part of a path up to its last backslash) and returns its
  // number; then AddIn appends an entry of that folder.
  uint32_t AddFolder(StringView folder);
  void AddIn(uint32_t folder, StringView name);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  size_t FolderCount() const { return folders_.size(); }
  // The whole path of entry `i`.
  String operator[](size_t i) const;
  std::vector<String> Strings() const;
  // The first entry with that path.
  std::optional<size_t> Find(StringView path) const;
  // The memory the list holds, in bytes.
  size_t HeldBytes() const;

  // The same paths in the same order, however the folders were split.
  bool operator==(const SlidePaths& other) const;
  bool operator==(const std::vector<String>& other) const;

 private:
  StringView Folder(size_t i) const { return folders_[entries_[i].folder]; }
  StringView Name(size_t i) const;

  struct Entry {
    uint32_t folder;
    uint32_t nameAt;  // the name ends where the next entry's begins
  };
  std::vector<String> folders_;
  String names_;
  std::vector<Entry> entries_;
};

}  // namespace glimm
