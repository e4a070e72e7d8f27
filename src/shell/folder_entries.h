#pragma once

// The entries of one folder as its listing gave them, held compactly: the names in one block of
// bytes (name_bytes.h), and for each entry where its name ends, its kind and its size and time.
// Some 32 bytes an entry of a short name and four allocations a folder, where a list of DirEntry
// takes some 90 bytes and an allocation an entry; the library index keeps the same parts as they
// are in memory (library_index.h).
//
// Threads: any; built on one thread and only read once it is shared.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace glimm {

class FolderEntries {
 public:
  // An entry's size and last-write time, as its listing gave them.
  struct Facts {
    uint64_t size = 0;
    int64_t writeTime = 0;
    bool operator==(const Facts&) const = default;
  };
  // An entry's kind: a folder, and a link to one.
  static constexpr uint8_t kDirectory = 1;
  static constexpr uint8_t kDirectoryLink = 2;

  FolderEntries() = default;
  FolderEntries(std::initializer_list<DirEntry> entries);
  // From its parts as NameEnds, Kinds, AllFacts and Names give them; nothing when they do not fit
  // together (counts that differ, a name that ends before the one before it or after the block).
  static std::optional<FolderEntries> FromParts(std::vector<uint32_t> nameEnds, std::vector<uint8_t> kinds,
                                                std::vector<Facts> facts, std::string names);

  void Add(const DirEntry& entry);
  // Gives back the room a growing listing left over.
  void ShrinkToFit();

  size_t size() const { return nameEnds_.size(); }
  bool empty() const { return nameEnds_.empty(); }
  // Entry `i` into `entry`, whose name's room is used again.
  void Get(size_t i, DirEntry& entry) const;
  DirEntry operator[](size_t i) const;
  // The memory the entries hold, in bytes.
  size_t HeldBytes() const;

  const std::vector<uint32_t>& NameEnds() const { return nameEnds_; }
  const std::vector<uint8_t>& Kinds() const { return kinds_; }
  const std::vector<Facts>& AllFacts() const { return facts_; }
  const std::string& Names() const { return names_; }

  bool operator==(const FolderEntries&) const = default;

 private:
  std::vector<uint32_t> nameEnds_;
  std::vector<uint8_t> kinds_;
  std::vector<Facts> facts_;
  std::string names_;
};

}  // namespace glimm
