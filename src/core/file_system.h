#pragma once

// The file system as the program needs it. Paths are Windows paths in UTF-16; the portable
// implementation (used by the native tests) maps them to the host's file names as UTF-8, with
// '\\' read as a separator. The Win32 implementation uses the wide Win32 file API.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/text.h"

namespace glimm {

// Whole file contents, or nothing when the file cannot be opened or read or is larger than
// maxBytes (or than memory allows); then *error (when given) receives the platform's error text.
std::optional<std::vector<uint8_t>> ReadFileBytes(const String& path, String* error = nullptr,
                                                  size_t maxBytes = SIZE_MAX / 2);

// A file read from its start to its end a piece at a time, for readers that need not hold it whole
// (a photograph's decoder takes its bytes as it goes, through one small buffer).
class FileReader {
 public:
  FileReader();
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // False, with the platform's error text in *error (when given), when the file cannot be opened.
  bool Open(const String& path, String* error);
  // Up to `size` bytes from the reading position into `buffer`: how many came (0 at the end of the
  // file), or nothing on a read error (a file on a share or stick that went away), with the
  // error text in *error (when given).
  std::optional<size_t> Read(uint8_t* buffer, size_t size, String* error);
  // The size of the open file, in bytes; nothing when it is not open or the platform cannot say.
  std::optional<uint64_t> Size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  String path_;
};

// Writes the file completely beside the old one and then replaces the old one, so that a failed
// or interrupted write leaves the previous file intact. On failure returns false and puts the
// platform's error text into *error (when given).
bool WriteFileReplacing(const String& path, const std::vector<uint8_t>& bytes, String* error);
// The same for a file made a piece at a time, so that it is never held whole: `write` hands each
// piece in turn to `put`, which returns false once the file could not take it (then `write` should
// stop, and its own false also leaves the old file as it was).
using FilePieces = std::function<bool(const uint8_t* bytes, size_t count)>;
bool WriteFileReplacing(const String& path, const std::function<bool(const FilePieces& put)>& write,
                        String* error);

bool FileExists(const String& path);       // an existing file (not a folder)
bool DirectoryExists(const String& path);  // an existing folder (a link counts as its target)
// Creates the folder with all missing parents; true when it exists afterwards.
bool ForceDirectories(const String& path);

// The file's last-write time in local time as a packed DOS date and time (two-second
// resolution), or -1 when the file does not exist.
int32_t FileAgeDos(const String& path);

// The file's last-write time in local time as an order key (DosAgeOrder of core/dos_time.h):
// times before 1980 and after 2107, which a DOS date cannot hold, come first and last. -1 also
// for a missing file: callers that need to know test FileExists.
int64_t FileAgeOrder(const String& path);

// One entry of a folder, in the order the file system lists them.
struct DirEntry {
  String name;               // long name, no path
  bool isDirectory = false;  // a folder, or a link to one
  // A link to a folder: a symbolic link or a junction (mount point) on Windows, a symbolic link
  // elsewhere. Known from the listing itself, without another call per entry.
  bool isDirectoryLink = false;
  // A file's size, and a file's or folder's last-write time (the platform's file time, UTC), as
  // the listing gives them.
  uint64_t size = 0;
  int64_t writeTime = 0;

  bool operator==(const DirEntry&) const = default;
};
// Lists the entries of a folder (without "." and ".."), hidden and system entries included.
// Returns false when the folder cannot be opened. A folder that is itself a link is followed.
bool ListDirectory(const String& folder, const std::function<void(const DirEntry&)>& visit);
// Makes every ListDirectory call from now on take this much longer, as over a share reached by
// Wi-Fi (benchmarks); zero, the default: none.
void SetDirectoryCallDelay(int microseconds);
// Whether the file system that holds `folder` changes a folder's last-write time whenever an entry
// is added to it, removed from it or renamed in it, so that a folder whose time is unchanged need
// not be listed again: NTFS and ReFS do, locally and as a share's file system; FAT and exFAT
// do not.
bool FolderTimesFollowEntries(const String& folder);

}  // namespace glimm
