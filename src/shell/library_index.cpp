#include "shell/library_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string>

#include "core/file_system.h"

namespace glimm {

// The file, all numbers little-endian:
//
//   the header: "GLIMMIDX", the version (4 bytes), the list key (8), then the sizes of the head's
//     parts, so that each is read straight into the buffer the show keeps it in: the entries, the
//     folders of the listings, the folders of the paths, the UTF-16 units of those folders, the
//     runs and the bytes of the names (4 each);
//   the head: where each folder of the paths ends in their units, the units, the runs (first
//     entry, folder), where each name ends, the names (slide_paths.h); then the head's checksum;
//   the rest: each entry's facts, then each folder's listing (its path, its time, its entry
//     count and the bytes of its names, then where each name ends, each entry's kind, each
//     entry's size and time, the names: folder_entries.h); then the checksum of the whole file.

namespace {

constexpr char kMagic[8] = {'G', 'L', 'I', 'M', 'M', 'I', 'D', 'X'};
constexpr size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 6 * 4;
constexpr size_t kChecksumBytes = 8;
// The least an entry or a folder takes, so that a count read from a damaged file cannot ask for
// more memory than the file could describe.
constexpr size_t kFactsBytes = 8 + 8 + 8 + 4 + 4 + 2 + 2 + 8;
constexpr size_t kFolderMinBytes = 4 + 8 + 4 + 4;
constexpr size_t kFolderEntryMinBytes = 4 + 1 + 8 + 8;
// The parts are read and written as they are in memory: the processors the program runs on
// (x86, and ARM as Windows runs it) are little-endian, as the file is.
static_assert(std::endian::native == std::endian::little);

// FNV-1a, 64 bits: the list key and the index file's name.
class Fnv {
 public:
  void Add(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  void AddUnits(StringView text) {
    for (char16_t c : text) {
      const uint8_t pair[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
      Add(pair, 2);
    }
  }
  void AddNumber(uint64_t value) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    Add(bytes, 8);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The file's checksum, against torn and damaged files (not against tampering): FNV-1a's step over
// eight bytes at a time, in four lanes that the processor runs side by side, so that the head of
// a 100,000-entry index is checked in a fraction of a millisecond. Taken piece by piece as the
// file is written or read, the same as over the whole.
class Checksum {
 public:
  void Add(const uint8_t* bytes, size_t count) {
    if (count == 0) return;  // (an empty part may have no bytes at all)
    if (pending_ > 0) {
      const size_t take = std::min(count, sizeof block_ - pending_);
      std::memcpy(block_ + pending_, bytes, take);
      pending_ += take;
      bytes += take;
      count -= take;
      if (pending_ < sizeof block_) return;
      Step(block_);
      pending_ = 0;
    }
    for (; count >= sizeof block_; bytes += sizeof block_, count -= sizeof block_) Step(bytes);
    std::memcpy(block_, bytes, count);
    pending_ = count;
  }
  uint64_t Value() const {
    uint64_t hash = lanes_[0];
    for (size_t lane = 1; lane < 4; ++lane) hash = (hash ^ lanes_[lane]) * kPrime;
    for (size_t i = 0; i < pending_; ++i) hash = (hash ^ block_[i]) * kPrime;
    return hash;
  }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  void Step(const uint8_t* bytes) {
    for (size_t lane = 0; lane < 4; ++lane) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + 8 * lane, 8);
      uint64_t& hash = lanes_[lane];
      hash = (hash ^ word) * kPrime;
      hash ^= hash >> 32;
    }
  }

  uint64_t lanes_[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull,
                        0x2325cbf29ce48422ull};
  uint8_t block_[32] = {};
  size_t pending_ = 0;
};

}  // namespace

uint64_t LibraryIndexChecksum(const uint8_t* bytes, size_t count) {
  Checksum sum;
  sum.Add(bytes, count);
  return sum.Value();
}

namespace {

// Writes the file a piece at a time through `put`, taking both checksums on the way: the file is
// never held whole.
class Writer {
 public:
  explicit Writer(const FilePieces& put) : put_(put) { buffer_.reserve(kBufferBytes); }

  void Bytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (buffer_.size() + count <= kBufferBytes) {
      buffer_.insert(buffer_.end(), p, p + count);
      return;
    }
    Flush();
    if (count < kBufferBytes) {
      buffer_.insert(buffer_.end(), p, p + count);
      return;
    }
    Put(p, count);
  }
  void Number(uint64_t value, int bytes) {
    uint8_t out[8];
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    Bytes(out, static_cast<size_t>(bytes));
  }
  void Text(StringView text) {
    Number(text.size(), 4);
    Units(text);
  }
  void Units(StringView text) { Bytes(text.data(), text.size() * 2); }
  template <class T>
  void Items(const std::vector<T>& values) {
    Bytes(values.data(), values.size() * sizeof(T));
  }
  // Ends the head: its checksum follows it.
  void EndHead() {
    Flush();
    Number(sum_.Value(), 8);
  }
  // Ends the file with the checksum of all of it; false when a piece could not be written.
  bool End() {
    Flush();
    Number(sum_.Value(), 8);
    Flush();
    return ok_;
  }

 private:
  static constexpr size_t kBufferBytes = size_t{64} << 10;
  void Flush() {
    Put(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  void Put(const uint8_t* bytes, size_t count) {
    if (count == 0) return;
    sum_.Add(bytes, count);
    if (ok_) ok_ = put_(bytes, count);
  }

  const FilePieces& put_;
  std::vector<uint8_t> buffer_;
  Checksum sum_;
  bool ok_ = true;
};

void WriteIndex(Writer& w, const LibraryIndex& index, const SlidePaths& paths) {
  w.Bytes(kMagic, sizeof kMagic);
  w.Number(kLibraryIndexVersion, 4);
  w.Number(index.listKey, 8);
  // The head: what the show starts from, the paths in the show's order as the show holds them,
  // with a checksum of its own so that it is known good before the rest is read.
  size_t folderUnits = 0;
  for (const String& folder : paths.Folders()) folderUnits += folder.size();
  w.Number(paths.size(), 4);
  w.Number(index.folders.size(), 4);
  w.Number(paths.Folders().size(), 4);
  w.Number(folderUnits, 4);
  w.Number(paths.Runs().size(), 4);
  w.Number(paths.Names().size(), 4);
  size_t end = 0;
  for (const String& folder : paths.Folders()) w.Number(end += folder.size(), 4);
  for (const String& folder : paths.Folders()) w.Units(folder);
  static_assert(sizeof(SlidePaths::Run) == 8);
  w.Items(paths.Runs());
  w.Items(paths.NameEnds());
  w.Bytes(paths.Names().data(), paths.Names().size());
  w.EndHead();
  // The rest, which only the check behind the show needs: each entry's facts, then the folders.
  // One record for each path; a path without facts has those of no file seen yet.
  for (size_t i = 0; i < paths.size(); ++i) {
    const IndexEntry e = i < index.entries.size() ? index.entries[i] : IndexEntry{};
    w.Number(e.size, 8);
    w.Number(static_cast<uint64_t>(e.writeTime), 8);
    w.Number(static_cast<uint64_t>(e.age), 8);
    w.Number(e.width, 4);
    w.Number(e.height, 4);
    w.Number(e.orientation, 2);
    w.Number(0, 2);  // kept free
    w.Number(static_cast<uint64_t>(e.taken), 8);
  }
  for (const IndexFolder& f : index.folders) {
    const FolderEntries& entries = f.entries;
    w.Text(f.path);
    w.Number(static_cast<uint64_t>(f.writeTime), 8);
    w.Number(entries.size(), 4);
    w.Number(entries.Names().size(), 4);
    w.Items(entries.NameEnds());
    w.Items(entries.Kinds());
    static_assert(sizeof(FolderEntries::Facts) == 16);
    w.Items(entries.AllFacts());
    w.Bytes(entries.Names().data(), entries.Names().size());
  }
}

// Reads from a byte range; every read checks the bytes left, and a failed read sets `failed`
// (and returns 0) so that a torn file ends the decode without reading past its end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  uint64_t Number(int bytes) {
    if (failed || left_ < static_cast<size_t>(bytes)) {
      failed = true;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(p_[i]) << (8 * i);
    p_ += bytes;
    left_ -= static_cast<size_t>(bytes);
    return value;
  }
  String Text() {
    const uint64_t units = Number(4);
    if (failed || units > left_ / 2) {
      failed = true;
      return String();
    }
    String text(static_cast<size_t>(units), u'\0');
    for (char16_t& c : text) c = static_cast<char16_t>(p_[0] | (p_[1] << 8)), p_ += 2;
    left_ -= text.size() * 2;
    return text;
  }
  // `count` items of `bytes` bytes each into `to`, as they are (little-endian).
  bool Into(void* to, size_t count, size_t bytes) {
    if (failed || count > left_ / bytes) {
      failed = true;
      return false;
    }
    if (count > 0) std::memcpy(to, p_, count * bytes);
    p_ += count * bytes;
    left_ -= count * bytes;
    return true;
  }
  void Skip(size_t bytes) {
    if (failed || left_ < bytes) {
      failed = true;
      return;
    }
    p_ += bytes;
    left_ -= bytes;
  }
  size_t Left() const { return left_; }
  bool failed = false;

 private:
  const uint8_t* p_;
  size_t left_;
};

bool ReadFolders(Reader& r, uint64_t count, std::vector<IndexFolder>& folders) {
  folders.resize(static_cast<size_t>(count));
  for (IndexFolder& f : folders) {
    f.path = r.Text();
    f.writeTime = static_cast<int64_t>(r.Number(8));
    const uint64_t entries = r.Number(4);
    const uint64_t nameBytes = r.Number(4);
    if (r.failed || entries > r.Left() / kFolderEntryMinBytes ||
        nameBytes > r.Left() - entries * kFolderEntryMinBytes)
      return false;
    const size_t n = static_cast<size_t>(entries);
    std::vector<uint32_t> nameEnds(n);
    std::vector<uint8_t> kinds(n);
    std::vector<FolderEntries::Facts> facts(n);
    std::string names(static_cast<size_t>(nameBytes), '\0');
    r.Into(nameEnds.data(), n, 4);
    r.Into(kinds.data(), n, 1);
    r.Into(facts.data(), n, sizeof(FolderEntries::Facts));
    r.Into(names.data(), names.size(), 1);
    if (r.failed) return false;
    std::optional<FolderEntries> parts =
        FolderEntries::FromParts(std::move(nameEnds), std::move(kinds), std::move(facts), std::move(names));
    if (!parts) return false;
    f.entries = std::move(*parts);
  }
  return r.Left() == 0;
}

// Where the head's bytes come from: the file itself, or bytes read before. `read` fills its
// buffer whole or fails.
struct HeadSource {
  uint64_t size = 0;  // of the whole file (or of the bytes there are)
  std::function<bool(uint8_t* to, size_t count)> read;
};

struct Header {
  uint64_t listKey = 0;
  uint64_t entries = 0;
  uint64_t folders = 0;
  uint64_t directories = 0;
  uint64_t folderUnits = 0;
  uint64_t runs = 0;
  uint64_t nameBytes = 0;

  uint64_t HeadEnd() const {
    return kHeaderBytes + 4 * directories + 2 * folderUnits + 8 * runs + 4 * entries + nameBytes;
  }
  // The counts and sizes of the head's parts, as the header gives them after the list key.
  void ReadSizes(Reader& r) {
    entries = r.Number(4);
    folders = r.Number(4);
    directories = r.Number(4);
    folderUnits = r.Number(4);
    runs = r.Number(4);
    nameBytes = r.Number(4);
  }
};

// The head read straight into the buffers the show keeps it in, its checksum taken on the way and
// checked; the version is read before anything a later version may lay out otherwise.
class HeadReading {
 public:
  explicit HeadReading(const HeadSource& source) : source_(source) {}

  IndexRefusal Read(uint64_t listKey, std::optional<SlidePaths>& paths) {
    if (source_.size == 0) return IndexRefusal::Empty;
    uint8_t header[kHeaderBytes];
    if (source_.size < sizeof kMagic || !Take(header, sizeof kMagic) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
      return IndexRefusal::Foreign;
    if (source_.size < sizeof kMagic + 4 || !Take(header + sizeof kMagic, 4)) return IndexRefusal::Torn;
    if (source_.size < kHeaderBytes || !Take(header + sizeof kMagic + 4, kHeaderBytes - sizeof kMagic - 4)) {
      // A torn header still says whether it is of another version.
      const IndexRefusal version = VersionRefusal(header + sizeof kMagic);
      return version != IndexRefusal::None ? version : IndexRefusal::Torn;
    }
    if (const IndexRefusal version = VersionRefusal(header + sizeof kMagic); version != IndexRefusal::None)
      return version;
    Reader r(header + sizeof kMagic + 4, kHeaderBytes - sizeof kMagic - 4);
    h_.listKey = r.Number(8);
    h_.ReadSizes(r);
    // Nothing is made larger than the file could describe.
    if (h_.HeadEnd() + kChecksumBytes > source_.size) return IndexRefusal::Torn;
    std::vector<uint32_t> folderEnds(static_cast<size_t>(h_.directories));
    String units(static_cast<size_t>(h_.folderUnits), u'\0');
    std::vector<SlidePaths::Run> runs(static_cast<size_t>(h_.runs));
    std::vector<uint32_t> nameEnds(static_cast<size_t>(h_.entries));
    std::string names(static_cast<size_t>(h_.nameBytes), '\0');
    uint8_t stored[kChecksumBytes];
    if (!Take(folderEnds.data(), folderEnds.size() * 4) || !Take(units.data(), units.size() * 2) ||
        !Take(runs.data(), runs.size() * sizeof(SlidePaths::Run)) ||
        !Take(nameEnds.data(), nameEnds.size() * 4) || !Take(names.data(), names.size()))
      return IndexRefusal::Torn;
    const uint64_t sum = sum_.Value();
    if (!source_.read(stored, sizeof stored) || Reader(stored, sizeof stored).Number(8) != sum)
      return IndexRefusal::Torn;
    if (h_.listKey != listKey) return IndexRefusal::OtherList;
    std::optional<std::vector<String>> folders = FoldersOf(folderEnds, units);
    if (!folders) return IndexRefusal::Torn;
    paths =
        SlidePaths::FromParts(std::move(*folders), std::move(runs), std::move(nameEnds), std::move(names));
    return paths ? IndexRefusal::None : IndexRefusal::Torn;
  }
  const Header& Head() const { return h_; }

 private:
  bool Take(void* to, size_t count) {
    auto* bytes = static_cast<uint8_t*>(to);
    if (count > 0 && !source_.read(bytes, count)) return false;
    sum_.Add(bytes, count);
    return true;
  }
  static IndexRefusal VersionRefusal(const uint8_t* at) {
    const uint64_t version = Reader(at, 4).Number(4);
    if (version < kLibraryIndexVersion) return IndexRefusal::Older;
    if (version > kLibraryIndexVersion) return IndexRefusal::Newer;
    return IndexRefusal::None;
  }
  // The folders of the paths, each from the end of the one before to its own end.
  static std::optional<std::vector<String>> FoldersOf(const std::vector<uint32_t>& ends,
                                                      const String& units) {
    std::vector<String> folders;
    folders.reserve(ends.size());
    size_t begin = 0;
    for (uint32_t end : ends) {
      if (end < begin || end > units.size()) return std::nullopt;
      folders.emplace_back(units, begin, end - begin);
      begin = end;
    }
    if (begin != units.size()) return std::nullopt;
    return folders;
  }

  const HeadSource& source_;
  Header h_;
  Checksum sum_;
};

HeadSource BytesSource(const uint8_t* bytes, size_t size) {
  return HeadSource{size, [bytes, size, at = size_t{0}](uint8_t* to, size_t count) mutable {
                      if (count > size - at) return false;
                      std::memcpy(to, bytes + at, count);
                      at += count;
                      return true;
                    }};
}

// Whether the file's checksum holds, over a file long enough for the head `h` and the rest.
bool WholeIsGood(const std::vector<uint8_t>& bytes, const Header& h) {
  if (bytes.size() < h.HeadEnd() + 2 * kChecksumBytes) return false;
  const size_t body = bytes.size() - kChecksumBytes;
  return Reader(bytes.data() + body, kChecksumBytes).Number(8) == LibraryIndexChecksum(bytes.data(), body);
}

}  // namespace

uint64_t ListKey(bool folders, const std::vector<String>& lines, int32_t sortKey, int32_t descending) {
  Fnv fnv;
  fnv.AddNumber(folders ? 2 : 1);
  fnv.AddNumber(lines.size());
  for (const String& line : lines) {
    fnv.AddNumber(line.size());
    fnv.AddUnits(line);
  }
  // A folder list is never sorted; a file list's order is its sort's.
  fnv.AddNumber(folders ? 0 : static_cast<uint32_t>(sortKey));
  fnv.AddNumber(folders || sortKey == 0 ? 0 : static_cast<uint32_t>(descending != 0));
  return fnv.Value();
}

std::vector<uint8_t> EncodeLibraryIndex(const LibraryIndex& index) {
  std::vector<uint8_t> bytes;
  const FilePieces put = [&bytes](const uint8_t* piece, size_t count) {
    bytes.insert(bytes.end(), piece, piece + count);
    return true;
  };
  Writer w(put);
  WriteIndex(w, index, index.paths);
  w.End();
  return bytes;
}

namespace {

// The show's list from the head `source` gives, or nothing with the reason in `why`.
std::optional<SlidePaths> ReadHead(const HeadSource& source, uint64_t listKey, IndexRefusal* why) {
  HeadReading head(source);
  std::optional<SlidePaths> paths;
  const IndexRefusal refusal = head.Read(listKey, paths);
  if (why) *why = refusal;
  if (refusal != IndexRefusal::None) return std::nullopt;
  return paths;
}

}  // namespace

std::optional<SlidePaths> DecodeLibraryIndexPaths(const uint8_t* bytes, size_t size, uint64_t listKey,
                                                  IndexRefusal* why) {
  const HeadSource source = BytesSource(bytes, size);
  return ReadHead(source, listKey, why);
}

std::optional<LibraryIndex> DecodeLibraryIndex(const std::vector<uint8_t>& bytes, uint64_t listKey,
                                               IndexRefusal* why, bool withFolders) {
  auto refuse = [why](IndexRefusal reason) -> std::optional<LibraryIndex> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = IndexRefusal::None;
  const HeadSource source = BytesSource(bytes.data(), bytes.size());
  HeadReading head(source);
  std::optional<SlidePaths> paths;
  const IndexRefusal refusal = head.Read(listKey, paths);
  // A head that is whole but of another list is still refused as torn when the rest is not whole.
  if (refusal != IndexRefusal::None && refusal != IndexRefusal::OtherList) return refuse(refusal);
  const Header& h = head.Head();
  if (!WholeIsGood(bytes, h)) return refuse(IndexRefusal::Torn);
  if (refusal == IndexRefusal::OtherList) return refuse(refusal);
  const size_t restAt = static_cast<size_t>(h.HeadEnd()) + kChecksumBytes;
  const size_t body = bytes.size() - kChecksumBytes;
  Reader r(bytes.data() + restAt, body - restAt);
  if (h.entries > r.Left() / kFactsBytes || h.folders > r.Left() / kFolderMinBytes)
    return refuse(IndexRefusal::Torn);
  LibraryIndex index;
  index.listKey = h.listKey;
  index.entries.resize(paths->size());
  for (IndexEntry& e : index.entries) {
    e.size = r.Number(8);
    e.writeTime = static_cast<int64_t>(r.Number(8));
    e.age = static_cast<int64_t>(r.Number(8));
    e.width = static_cast<uint32_t>(r.Number(4));
    e.height = static_cast<uint32_t>(r.Number(4));
    e.orientation = static_cast<uint16_t>(r.Number(2));
    r.Number(2);
    e.taken = static_cast<int64_t>(r.Number(8));
  }
  if (r.failed) return refuse(IndexRefusal::Torn);
  index.paths = std::move(*paths);
  index.folderCount = h.folders;
  index.foldersAt = body - r.Left();
  if (withFolders && !ReadFolders(r, h.folders, index.folders)) return refuse(IndexRefusal::Torn);
  return index;
}

std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  const LibraryIndex& index) {
  if (bytes.size() < kHeaderBytes + kChecksumBytes || index.foldersAt < kHeaderBytes ||
      index.foldersAt > bytes.size() - kChecksumBytes)
    return std::nullopt;
  Reader r(bytes.data() + index.foldersAt, bytes.size() - kChecksumBytes - index.foldersAt);
  std::vector<IndexFolder> folders;
  if (!ReadFolders(r, index.folderCount, folders)) return std::nullopt;
  return folders;
}

std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  uint64_t listKey) {
  // The header and the whole file's checksum are checked; the head's parts are not made again.
  Reader header(bytes.data(), bytes.size());
  header.Skip(sizeof kMagic);
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      header.Number(4) != kLibraryIndexVersion || header.Number(8) != listKey)
    return std::nullopt;
  Header h;
  h.listKey = listKey;
  h.ReadSizes(header);
  if (header.failed || !WholeIsGood(bytes, h)) return std::nullopt;
  const size_t restAt = static_cast<size_t>(h.HeadEnd()) + kChecksumBytes;
  const size_t body = bytes.size() - kChecksumBytes;
  Reader r(bytes.data() + restAt, body - restAt);
  if (h.entries > r.Left() / kFactsBytes) return std::nullopt;
  r.Skip(static_cast<size_t>(h.entries) * kFactsBytes);
  std::vector<IndexFolder> folders;
  if (r.failed || h.folders > r.Left() / kFolderMinBytes || !ReadFolders(r, h.folders, folders))
    return std::nullopt;
  return folders;
}

std::optional<SlidePaths> ReadLibraryIndexPaths(const String& file, uint64_t listKey, IndexRefusal* why) {
  FileReader reader;
  const std::optional<uint64_t> size = reader.Open(file, nullptr) ? reader.Size() : std::nullopt;
  if (!size) {
    if (why) *why = IndexRefusal::Empty;
    return std::nullopt;
  }
  // Each part of the head is read straight into its buffer: nothing is read twice, and nothing
  // of the rest is read at all.
  const HeadSource source{*size, [&reader](uint8_t* to, size_t count) {
                            while (count > 0) {
                              const std::optional<size_t> got = reader.Read(to, count, nullptr);
                              if (!got || *got == 0) return false;
                              to += *got;
                              count -= *got;
                            }
                            return true;
                          }};
  return ReadHead(source, listKey, why);
}

String LibraryIndexFile(const String& localAppData, const String& programFolder, const String& listFile) {
  Fnv fnv;
  fnv.AddUnits(AsciiUpper(listFile));
  static const char16_t digits[] = u"0123456789abcdef";
  String name;
  for (int shift = 60; shift >= 0; shift -= 4) name += digits[(fnv.Value() >> shift) & 0xF];
  return IncludeTrailingBackslash(IncludeTrailingBackslash(localAppData) + programFolder) + u"Library\\" +
         name + u".idx";
}

std::optional<LibraryIndex> ReadLibraryIndex(const String& file, uint64_t listKey, IndexRefusal* why) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file, nullptr, kMaxIndexBytes);
  if (!bytes) {
    if (why) *why = IndexRefusal::Empty;
    return std::nullopt;
  }
  return DecodeLibraryIndex(*bytes, listKey, why);
}

bool WriteLibraryIndex(const String& file, const LibraryIndex& index) {
  return WriteLibraryIndex(file, index, index.paths);
}

bool WriteLibraryIndex(const String& file, const LibraryIndex& index, const SlidePaths& paths) {
  if (!ForceDirectories(ExtractFileDir(file))) return false;
  return WriteFileReplacing(
      file,
      [&](const FilePieces& put) {
        Writer w(put);
        WriteIndex(w, index, paths);
        return w.End();
      },
      nullptr);
}

}  // namespace glimm
