#pragma once

// The file operations of the slideshow, gathered so that the list building can be run over an
// in-memory tree (tests) or the real file system (the program and glimmtool).

#include <cstdint>
#include <functional>
#include <vector>

#include "core/file_system.h"
#include "core/text.h"

namespace glimm {

struct ShowFiles {
  // Lines of a list file; empty when it is missing.
  std::function<std::vector<String>(const String& path)> readLines;
  std::function<bool(const String& path)> fileExists;
  // Order key of the last-write time (FileAgeOrder): the packed DOS date and time as an
  // unsigned number, -1 before 1980, 2^32 after 2107. Asked only of existing files.
  std::function<int64_t(const String& path)> fileAge;
  // False when the folder cannot be opened.
  std::function<bool(const String& folder, const std::function<void(const DirEntry&)>& visit)> listDirectory;
  // FolderTimesFollowEntries; unset: no.
  std::function<bool(const String& folder)> folderTimesFollowEntries;
};

// The real file system and list files.
ShowFiles RealShowFiles();

}  // namespace glimm
