#include "shell/slide_paths.h"

#include <algorithm>
#include <utility>

namespace glimm {

namespace {

StringView FolderPart(StringView path) { return path.substr(0, path.rfind(u'\\') + 1); }

// Each UTF-16 unit on its own as one to three bytes (below 0x80: one; below 0x800: two; else
// three), surrogates too, so that any sequence of units comes back unchanged.
void AppendName(std::string& out, StringView name) {
  for (char16_t c : name) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

// The reverse; bytes that are no such sequence (a damaged block) read as units of their own.
void AppendUnits(String& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    auto next = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]) & 0x3F; };
    if (b >= 0xE0 && i + 2 < bytes.size()) {
      out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | (next(1) << 6) | next(2)));
      i += 3;
    } else if (b >= 0xC0 && b < 0xE0 && i + 1 < bytes.size()) {
      out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | next(1)));
      i += 2;
    } else {
      out.push_back(static_cast<char16_t>(b));
      ++i;
    }
  }
}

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
  AppendName(names_, path.substr(folder.size()));
  nameEnds_.push_back(static_cast<uint32_t>(names_.size()));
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
  AppendUnits(path, name);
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
  AppendName(name, path.substr(folder.size()));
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
