#pragma once

// The folder listings of the check behind the show: a folder whose last-write time, as its
// parent's listing gives it now, is the time the library index recorded is served from the index
// instead of being listed again, where the file system changes a folder's time with its entries
// (FolderTimesFollowEntries: NTFS and ReFS, also behind a share). The listed folders of the folder
// list have no parent listing and are always listed. Every folder listed or served is recorded,
// so the index written next holds the whole tree again.
//
// What it relies on: a folder's last-write time changes when an entry is added to it, removed
// from it or renamed in it; a change inside a subfolder changes that subfolder's time, which its
// parent's listing shows. A file rewritten in place changes neither (its picture stays in the
// list, and a changed picture is decoded anew when it is shown anyway).
//
// Threads: the thread of the scan only.

#include <functional>
#include <map>
#include <vector>

#include "shell/library_index.h"
#include "shell/show_files.h"

namespace glimm {

class CheckedListing {
 public:
  // `trusted`: FolderTimesFollowEntries for a listed folder of the folder list.
  CheckedListing(ShowFiles files, std::vector<IndexFolder> recorded,
                 std::function<bool(const String& folder)> trusted);

  // `files` with listDirectory served from the index where it may be.
  ShowFiles Files();
  // The folders as listed or served in this walk, in the walk's order.
  std::vector<IndexFolder> TakeFolders() { return std::move(walked_); }
  // Folders listed (not served) so far.
  int Listed() const { return listed_; }

 private:
  bool List(const String& folder, const std::function<void(const DirEntry&)>& visit);

  ShowFiles files_;
  std::map<String, IndexFolder> recorded_;
  std::function<bool(const String&)> trusted_;
  // What this walk's listings said of each subfolder: its time, and whether its file system is
  // trusted.
  struct Seen {
    int64_t writeTime = 0;
    bool trusted = false;
  };
  std::map<String, Seen> seen_;
  std::vector<IndexFolder> walked_;
  int listed_ = 0;
};

}  // namespace glimm
