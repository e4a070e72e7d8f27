#include "shell/show_files.h"

#include "settings/list_files.h"

namespace glimm {

ShowFiles RealShowFiles() {
  ShowFiles files;
  files.readLines = [](const String& path) { return ReadListFile(path); };
  files.fileExists = [](const String& path) { return FileExists(path); };
  files.fileAge = [](const String& path) { return FileAgeOrder(path); };
  files.listDirectory = [](const String& folder, const std::function<void(const DirEntry&)>& visit) {
    return ListDirectory(folder, visit);
  };
  files.folderTimesFollowEntries = [](const String& folder) { return FolderTimesFollowEntries(folder); };
  return files;
}

}  // namespace glimm
