#include "shell/checked_listing.h"

#include <utility>

namespace glimm {

namespace {

// The folder's name as the walk passes it: without a trailing backslash.
String FolderKey(const String& folder) {
  String key = folder;
  while (key.size() > 1 && key.back() == u'\\') key.pop_back();
  return key;
}

}  // namespace

CheckedListing::CheckedListing(ShowFiles files, std::vector<IndexFolder> recorded,
                               std::function<bool(const String& folder)> trusted)
    : files_(std::move(files)), trusted_(std::move(trusted)) {
  for (IndexFolder& folder : recorded) {
    String key = FolderKey(folder.path);
    recorded_.emplace(std::move(key), std::move(folder));
  }
}

ShowFiles CheckedListing::Files() {
  ShowFiles files = files_;
  files.listDirectory = [this](const String& folder, const std::function<void(const DirEntry&)>& visit) {
    return List(folder, visit);
  };
  return files;
}

bool CheckedListing::List(const String& folder, const std::function<void(const DirEntry&)>& visit) {
  const String key = FolderKey(folder);
  const auto seen = seen_.find(key);
  const bool top = seen == seen_.end();
  const bool trusted = top ? trusted_(folder) : seen->second.trusted;
  IndexFolder record;
  record.path = key;
  record.writeTime = top ? 0 : seen->second.writeTime;
  const auto old = recorded_.find(key);
  // A folder is served once: its entries move to this walk's record, and overlapping listed
  // folders that meet it again list it again.
  const bool unchanged = !top && trusted && old != recorded_.end() && !old->second.path.empty() &&
                         old->second.writeTime == record.writeTime;
  const String prefix = key + u'\\';
  // Each entry is visited as it comes (a subfolder is walked before the next entry), recorded on
  // the way; a folder served from the index gives its entries back the same way.
  auto pass = [&](const DirEntry& entry) {
    if (entry.isDirectory) seen_[prefix + entry.name] = Seen{entry.writeTime, trusted};
    visit(entry);
  };
  bool opened = true;
  if (unchanged) {
    record.entries = std::move(old->second.entries);
    old->second.path.clear();
    DirEntry entry;
    for (size_t i = 0; i < record.entries.size(); ++i) {
      record.entries.Get(i, entry);
      pass(entry);
    }
  } else {
    ++listed_;
    opened = files_.listDirectory(folder, [&](const DirEntry& entry) {
      record.entries.Add(entry);
      pass(entry);
    });
    record.entries.ShrinkToFit();
  }
  if (opened) walked_.push_back(std::move(record));
  return opened;
}

}  // namespace glimm
