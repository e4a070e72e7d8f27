#pragma once

// The paths of a slide list held compactly: each folder once, in a table, the runs of entries
// that share a folder, and the names in one block of bytes (each UTF-16 unit as one to three
// bytes, so that every name, also one with a lone surrogate, comes back as it was) with where
// each ends. A 100,000-entry list of short names takes some 1.5 MB, where a list of strings takes
// some 10 MB and one allocation an entry; and the library index keeps the same parts as they are
// in memory, so that the show starts from them without decoding entry by entry.
//
// Threads: any; a list is built on one thread and only read once it is shared.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace glimm {

class SlidePaths {
 public:
  // From entry `first` on, the entries are in folder `folder` of the table.
  struct Run {
    uint32_t first = 0;
    uint32_t folder = 0;
  };

  SlidePaths() = default;
  SlidePaths(std::initializer_list<String> paths);
  explicit SlidePaths(const std::vector<String>& paths);
  // From its parts as Folders, Runs, NameEnds and Names give them; nothing when they do not fit
  // together (a run out of order or of no folder, a name that ends before the one before it or
  // after the block).
  static std::optional<SlidePaths> FromParts(std::vector<String> folders, std::vector<Run> runs,
                                             std::vector<uint32_t> nameEnds, std::string names);

  // Appends a path: its folder is the part up to its last backslash, its name the rest.
  void Add(StringView path);
  // Room for `entries` entries in all and `nameBytes` bytes of names, so that a list that grows
  // by a known count is not moved (and held twice) as it grows.
  void Reserve(size_t entries, size_t nameBytes);

  size_t size() const { return nameEnds_.size(); }
  bool empty() const { return nameEnds_.empty(); }
  // The whole path of entry `i`.
  String operator[](size_t i) const;
  std::vector<String> Strings() const;
  // The first entry with that path.
  std::optional<size_t> Find(StringView path) const;
  // The memory the list holds, in bytes.
  size_t HeldBytes() const;

  const std::vector<String>& Folders() const { return folders_; }
  const std::vector<Run>& Runs() const { return runs_; }
  const std::vector<uint32_t>& NameEnds() const { return nameEnds_; }
  const std::string& Names() const { return names_; }

  // The same paths in the same order.
  bool operator==(const SlidePaths& other) const;
  bool operator==(const std::vector<String>& other) const;

 private:
  uint32_t FolderOf(size_t i) const;
  std::string_view Name(size_t i) const;

  std::vector<String> folders_;
  std::vector<Run> runs_;
  std::vector<uint32_t> nameEnds_;
  std::string names_;
};

}  // namespace glimm
