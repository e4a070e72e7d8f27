#include "shell/folder_entries.h"

#include <utility>

#include "shell/name_bytes.h"

namespace glimm {

FolderEntries::FolderEntries(std::initializer_list<DirEntry> entries) {
  for (const DirEntry& entry : entries) Add(entry);
}

std::optional<FolderEntries> FolderEntries::FromParts(std::vector<uint32_t> nameEnds,
                                                      std::vector<uint8_t> kinds, std::vector<Facts> facts,
                                                      std::string names) {
  if (kinds.size() != nameEnds.size() || facts.size() != nameEnds.size()) return std::nullopt;
  uint32_t end = 0;
  for (uint32_t next : nameEnds) {
    if (next < end) return std::nullopt;
    end = next;
  }
  if (end != names.size()) return std::nullopt;
  FolderEntries entries;
  entries.nameEnds_ = std::move(nameEnds);
  entries.kinds_ = std::move(kinds);
  entries.facts_ = std::move(facts);
  entries.names_ = std::move(names);
  return entries;
}

void FolderEntries::Add(const DirEntry& entry) {
  AppendNameBytes(names_, entry.name);
  nameEnds_.push_back(static_cast<uint32_t>(names_.size()));
  kinds_.push_back(static_cast<uint8_t>((entry.isDirectory ? kDirectory : 0) |
                                        (entry.isDirectoryLink ? kDirectoryLink : 0)));
  facts_.push_back(Facts{entry.size, entry.writeTime});
}

void FolderEntries::ShrinkToFit() {
  nameEnds_.shrink_to_fit();
  kinds_.shrink_to_fit();
  facts_.shrink_to_fit();
  names_.shrink_to_fit();
}

void FolderEntries::Get(size_t i, DirEntry& entry) const {
  const size_t begin = i == 0 ? 0 : nameEnds_[i - 1];
  entry.name.clear();
  AppendNameUnits(entry.name, std::string_view(names_).substr(begin, nameEnds_[i] - begin));
  entry.isDirectory = (kinds_[i] & kDirectory) != 0;
  entry.isDirectoryLink = (kinds_[i] & kDirectoryLink) != 0;
  entry.size = facts_[i].size;
  entry.writeTime = facts_[i].writeTime;
}

DirEntry FolderEntries::operator[](size_t i) const {
  DirEntry entry;
  Get(i, entry);
  return entry;
}

size_t FolderEntries::HeldBytes() const {
  return nameEnds_.capacity() * sizeof(uint32_t) + kinds_.capacity() + facts_.capacity() * sizeof(Facts) +
         names_.capacity();
}

}  // namespace glimm
