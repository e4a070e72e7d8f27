#pragma once

// The library index: what a scan of a folder list (or the reading and sorting of a file list)
// found, kept in a file so that the next show can start from it without walking the folders
// again. One index file per list file, in the user's local (not roaming) application data folder.
//
// The file is data the user's disk may damage: it is written beside the old one and renamed over
// it, it carries a version and a checksum, and a file that is torn, foreign, older or newer than
// this program's, or that belongs to another list (the list changed in the dialog), is refused
// and rebuilt by a scan.
//
// Threads: any; nothing here is shared.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/file_system.h"
#include "core/text.h"
#include "shell/folder_entries.h"
#include "shell/slide_paths.h"

namespace glimm {

// What the index knows of one picture of the list; its path is at the same place in the index's
// paths.
struct IndexEntry {
  uint64_t size = 0;
  int64_t writeTime = 0;  // last write, in the platform's file time (UTC)
  int64_t age = -1;       // FileAgeOrder: the key of the date sort
  // Known ahead of a decode once a picture's header was read; 0 while not known.
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t orientation = 0;  // Exif orientation, 1-8
  int64_t taken = -1;        // date taken, in the platform's file time; -1: not known

  bool operator==(const IndexEntry&) const = default;
};

// A folder the scan listed: its last-write time as its parent's listing gave it (0 for a listed
// folder of the folder list) and its entries as listed. The check behind the show serves an
// unchanged folder from here instead of listing it again (checked_listing.h).
struct IndexFolder {
  String path;
  int64_t writeTime = 0;
  FolderEntries entries;

  bool operator==(const IndexFolder&) const = default;
};

struct LibraryIndex {
  uint64_t listKey = 0;             // ListKey of the list the index was built for
  SlidePaths paths;                 // the pictures in the show's order
  std::vector<IndexEntry> entries;  // one for each of the paths
  std::vector<IndexFolder> folders;
  // Not kept in the file: how many folders the scan that made it listed (the others were served
  // from the index before it).
  int foldersListed = 0;
  // Not kept either: where the folders begin in the bytes it was decoded from, and how many there
  // are (DecodeLibraryIndexFolders).
  size_t foldersAt = 0;
  uint64_t folderCount = 0;

  bool operator==(const LibraryIndex& other) const {
    return listKey == other.listKey && paths == other.paths && entries == other.entries &&
           folders == other.folders;
  }
};

// 4: the header gives the size of every part of the head, so that the show reads each straight
// into the buffer it keeps it in; the folders' listings are kept as compactly as in memory.
inline constexpr uint32_t kLibraryIndexVersion = 4;
// An index of a million entries is some 150 MB; a larger file is not one of ours.
inline constexpr size_t kMaxIndexBytes = size_t{256} << 20;

// What a list's index depends on: folders or files, the lines of the list file, and for a file
// list its sort (key and direction). Another value means another list: its index is not used.
uint64_t ListKey(bool folders, const std::vector<String>& lines, int32_t sortKey, int32_t descending);

std::vector<uint8_t> EncodeLibraryIndex(const LibraryIndex& index);
// The checksum that ends the file, taken of every byte before it.
uint64_t LibraryIndexChecksum(const uint8_t* bytes, size_t count);

enum class IndexRefusal { None, Empty, Foreign, Older, Newer, Torn, OtherList };
// The index in `bytes` when it is whole, of this version and of the list `listKey`; otherwise
// nothing, and *why (when given) says what was wrong.
// Without `withFolders` the folders are left for DecodeLibraryIndexFolders: the entries, which the
// show starts from, are known sooner; the checksum is checked over the whole file all the same.
std::optional<LibraryIndex> DecodeLibraryIndex(const std::vector<uint8_t>& bytes, uint64_t listKey,
                                               IndexRefusal* why = nullptr, bool withFolders = true);
// The folders of an index decoded without them from the same bytes; nothing when they are not whole.
std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  const LibraryIndex& index);

// The folders of the index in `bytes`, checked whole as DecodeLibraryIndex does, without the
// entries; nothing when it is not good.
std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  uint64_t listKey);

// The file begins with a head that holds the paths of the entries, in the show's order, and a
// checksum of its own: the show starts from it before the rest (each entry's size and times, and
// the folders) is read. The header before it gives the size of each of its parts, so that each
// is read straight into the buffer the show's list keeps it in (SlidePaths::FromParts), with no
// work for each path. `bytes` is the head (or more of the file); nothing, and *why, when it is
// not whole, of this version and of the list `listKey`.
std::optional<SlidePaths> DecodeLibraryIndexPaths(const uint8_t* bytes, size_t size, uint64_t listKey,
                                                  IndexRefusal* why = nullptr);
// Reads only the head of the index file, each part straight into its buffer.
std::optional<SlidePaths> ReadLibraryIndexPaths(const String& file, uint64_t listKey,
                                                IndexRefusal* why = nullptr);

// The index file of a list file: "<localAppData>\<maker>\<program>\Library\<hash>.idx", the hash
// taken of the list file's full path (letters of any case alike).
String LibraryIndexFile(const String& localAppData, const String& programFolder, const String& listFile);

// Reads the index of `listKey` from `file`; nothing when it is missing or refused.
std::optional<LibraryIndex> ReadLibraryIndex(const String& file, uint64_t listKey,
                                             IndexRefusal* why = nullptr);
// Writes it completely beside the old file and renames it over that (its folder made when
// missing), a piece at a time, so that the file's bytes are never held whole; false when it could
// not be written, the old file then as it was.
bool WriteLibraryIndex(const String& file, const LibraryIndex& index);
// The same with `paths` in place of index.paths: the list the show holds, not copied.
bool WriteLibraryIndex(const String& file, const LibraryIndex& index, const SlidePaths& paths);

}  // namespace glimm
