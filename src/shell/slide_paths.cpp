#include "shell/slide_paths.h"

#include <algorithm>
#include <utility>

#include "shell/name_bytes.h"

namespace glimm {

namespace {

StringView FolderPart(StringView path) { return path.substr(0, path.rfind(u'\\') + 1); }

}  // namespace

SlidePaths::SlidePaths(std::initializer_list<String> paths) {
  for (const String& path : paths) Add(path);
}

SlidePaths::SlidePaths(const std::vector<String>& paths) {
  nameEnds_.reserve(paths.size());
  for (const String& path : paths) Add(path);
}

std::optional<SlidePaths> SlidePaths::FromParts(std::vector<String> folders, std::vector<Run> runs,
                                                std::vector<uint32_t> nameEnds, std::string names) {
  if (nameEnds.empty() != runs.empty()) return std::nullopt;
  for (size_t r = 0; r < runs.size(); ++r) {
    const bool ordered = r == 0 ? runs[r].first == 0 : runs[r].first > runs[r - 1].first;
    if (!ordered || runs[r].first >= nameEnds.size() || runs[r].folder >= folders.size()) return std::nullopt;
  }
  uint32_t end = 0;
  for (uint32_t next : nameEnds) {
    if (next < end) return std::nullopt;
    end = next;
  }
  if (end != names.size()) return std::nullopt;
  SlidePaths paths;
  paths.folders_ = std::move(folders);
  paths.runs_ = std::move(runs);
  paths.nameEnds_ = std::move(nameEnds);
  paths.names_ = std::move(names);
  return paths;
}

void SlidePaths::Add(StringView path) {
  const StringView folder = FolderPart(path);
  if (runs_.empty() || folders_[runs_.back().folder] != folder) {
    folders_.emplace_back(folder);
    runs_.push_back(Run{static_cast<uint32_t>(size()), static_cast<uint32_t>(folders_.size() - 1)});
  }
  AppendNameBytes(names_, path.substr(folder.size()));
  nameEnds_.push_back(static_cast<uint32_t>(names_.size()));
}

void SlidePaths::Reserve(size_t entries, size_t nameBytes) {
  // Never less than half as much again as there is room for: a list reserved for piece after
  // piece still grows in few steps.
  if (entries > nameEnds_.capacity()) nameEnds_.reserve(std::max(entries, nameEnds_.capacity() * 3 / 2));
  if (nameBytes > names_.capacity()) names_.reserve(std::max(nameBytes, names_.capacity() * 3 / 2));
}

uint32_t SlidePaths::FolderOf(size_t i) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](size_t entry, const Run& run) { return entry < run.first; });
  return std::prev(after)->folder;
}

std::string_view SlidePaths::Name(size_t i) const {
  const size_t begin = i == 0 ? 0 : nameEnds_[i - 1];
  return std::string_view(names_).substr(begin, nameEnds_[i] - begin);
}

String SlidePaths::operator[](size_t i) const {
  const String& folder = folders_[FolderOf(i)];
  const std::string_view name = Name(i);
  String path;
  path.reserve(folder.size() + name.size());
  path = folder;
  AppendNameUnits(path, name);
  return path;
}

std::vector<String> SlidePaths::Strings() const {
  std::vector<String> paths;
  paths.reserve(size());
  for (size_t i = 0; i < size(); ++i) paths.push_back((*this)[i]);
  return paths;
}

std::optional<size_t> SlidePaths::Find(StringView path) const {
  const StringView folder = FolderPart(path);
  std::string name;
  AppendNameBytes(name, path.substr(folder.size()));
  for (size_t r = 0; r < runs_.size(); ++r) {
    if (folders_[runs_[r].folder] != folder) continue;
    const size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : size();
    for (size_t i = runs_[r].first; i < end; ++i)
      if (Name(i) == name) return i;
  }
  return std::nullopt;
}

size_t SlidePaths::HeldBytes() const {
  size_t bytes = folders_.capacity() * sizeof(String) + runs_.capacity() * sizeof(Run) +
                 nameEnds_.capacity() * sizeof(uint32_t) + names_.capacity();
  for (const String& folder : folders_) bytes += folder.capacity() * sizeof(char16_t);
  return bytes;
}

bool SlidePaths::operator==(const SlidePaths& other) const {
  if (size() != other.size()) return false;
  if (folders_ == other.folders_ && nameEnds_ == other.nameEnds_ && names_ == other.names_ &&
      runs_.size() == other.runs_.size() &&
      std::equal(runs_.begin(), runs_.end(), other.runs_.begin(),
                 [](const Run& a, const Run& b) { return a.first == b.first && a.folder == b.folder; }))
    return true;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

bool SlidePaths::operator==(const std::vector<String>& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if (other[i] != (*this)[i]) return false;
  return true;
}

}  // namespace glimm
