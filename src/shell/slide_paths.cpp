#include "shell/slide_paths.h"

namespace glimm {

namespace {

StringView FolderPart(StringView path) { return path.substr(0, path.rfind(u'\\') + 1); }

}  // namespace

SlidePaths::SlidePaths(std::initializer_list<String> paths) {
  for (const String& path : paths) Add(path);
}

SlidePaths::SlidePaths(const std::vector<String>& paths) {
  entries_.reserve(paths.size());
  for (const String& path : paths) Add(path);
}

void SlidePaths::Reserve(size_t entries, size_t nameUnits) {
  entries_.reserve(entries);
  names_.reserve(nameUnits);
}

void SlidePaths::Add(StringView path) {
  const StringView folder = FolderPart(path);
  const uint32_t number = !folders_.empty() && folders_.back() == folder
                              ? static_cast<uint32_t>(folders_.size() - 1)
                              : AddFolder(folder);
  AddIn(number, path.substr(folder.size()));
}

uint32_t SlidePaths::AddFolder(StringView folder) {
  folders_.emplace_back(folder);
  return static_cast<uint32_t>(folders_.size() - 1);
}

void SlidePaths::AddIn(uint32_t folder, StringView name) {
  entries_.push_back(Entry{folder, static_cast<uint32_t>(names_.size())});
  names_.append(name);
}

StringView SlidePaths::Name(size_t i) const {
  const size_t begin = entries_[i].nameAt;
  const size_t end = i + 1 < entries_.size() ? entries_[i + 1].nameAt : names_.size();
  return StringView(names_).substr(begin, end - begin);
}

String SlidePaths::operator[](size_t i) const {
  const StringView folder = Folder(i), name = Name(i);
  String path;
  path.reserve(folder.size() + name.size());
  path.append(folder);
  path.append(name);
  return path;
}

std::vector<String> SlidePaths::Strings() const {
  std::vector<String> paths;
  paths.reserve(size());
  for (size_t i = 0; i < size(); ++i) paths.push_back((*this)[i]);
  return paths;
}

std::optional<size_t> SlidePaths::Find(StringView path) const {
  for (size_t i = 0; i < size(); ++i) {
    const StringView folder = Folder(i);
    if (path.size() == folder.size() + Name(i).size() && path.starts_with(folder) &&
        path.substr(folder.size()) == Name(i))
      return i;
  }
  return std::nullopt;
}

size_t SlidePaths::HeldBytes() const {
  size_t bytes = entries_.capacity() * sizeof(Entry) + names_.capacity() * sizeof(char16_t) +
                 folders_.capacity() * sizeof(String);
  for (const String& folder : folders_) bytes += folder.capacity() * sizeof(char16_t);
  return bytes;
}

bool SlidePaths::operator==(const SlidePaths& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if (Folder(i) == other.Folder(i) ? Name(i) != other.Name(i) : (*this)[i] != other[i]) return false;
  }
  return true;
}

bool SlidePaths::operator==(const std::vector<String>& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if (StringView(other[i]) != StringView((*this)[i])) return false;
  return true;
}

}  // namespace glimm
