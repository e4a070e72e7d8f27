#include "shell/library_index.h"

#include <cstring>

#include "core/file_system.h"

namespace glimm {

namespace {

constexpr char kMagic[8] = {'G', 'L', 'I', 'M', 'M', 'I', 'D', 'X'};
constexpr size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 4 + 4 + 4;
constexpr size_t kChecksumBytes = 8;
// The least an entry or a folder takes, so that a count read from a damaged file cannot ask for
// more memory than the file could describe.
constexpr size_t kEntryMinBytes = 4 + 4 + 8 + 8 + 8 + 4 + 4 + 2 + 2 + 8;
constexpr size_t kDirectoryMinBytes = 4;
constexpr size_t kFolderMinBytes = 4 + 8 + 4;
constexpr size_t kFolderEntryMinBytes = 4 + 1 + 8 + 8;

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
// eight bytes at a time, which reads a 100,000-entry index some eight times faster than bytewise.
}  // namespace

uint64_t LibraryIndexChecksum(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xcbf29ce484222325ull;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= static_cast<uint64_t>(bytes[i + b]) << (8 * b);
    hash = (hash ^ word) * 0x100000001b3ull;
    hash ^= hash >> 32;
  }
  for (; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

namespace {

class Writer {
 public:
  void Bytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + count);
  }
  void Number(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  void Text(StringView text) {
    Number(text.size(), 4);
    for (char16_t c : text) Number(c, 2);
  }
  std::vector<uint8_t>& Out() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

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
  size_t Left() const { return left_; }
  bool failed = false;

 private:
  const uint8_t* p_;
  size_t left_;
};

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
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Number(kLibraryIndexVersion, 4);
  w.Number(index.listKey, 8);
  // Each entry's folder is written once, in a table, and the entry names it by number: the file
  // takes half the bytes, and so half the time to read.
  std::vector<StringView> directories;
  std::vector<uint32_t> directoryOf;
  directoryOf.reserve(index.entries.size());
  for (const IndexEntry& e : index.entries) {
    const StringView directory = StringView(e.path).substr(0, e.path.rfind(u'\\') + 1);
    if (directories.empty() || directories.back() != directory) directories.push_back(directory);
    directoryOf.push_back(static_cast<uint32_t>(directories.size() - 1));
  }
  w.Number(index.entries.size(), 4);
  w.Number(index.folders.size(), 4);
  w.Number(directories.size(), 4);
  for (StringView directory : directories) w.Text(directory);
  for (size_t i = 0; i < index.entries.size(); ++i) {
    const IndexEntry& e = index.entries[i];
    w.Number(directoryOf[i], 4);
    w.Text(StringView(e.path).substr(directories[directoryOf[i]].size()));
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
    w.Text(f.path);
    w.Number(static_cast<uint64_t>(f.writeTime), 8);
    w.Number(f.entries.size(), 4);
    for (const DirEntry& e : f.entries) {
      w.Text(e.name);
      w.Number((e.isDirectory ? 1u : 0u) | (e.isDirectoryLink ? 2u : 0u), 1);
      w.Number(e.size, 8);
      w.Number(static_cast<uint64_t>(e.writeTime), 8);
    }
  }
  w.Number(LibraryIndexChecksum(w.Out().data(), w.Out().size()), 8);
  return std::move(w.Out());
}

namespace {

bool ReadFolders(Reader& r, uint64_t count, std::vector<IndexFolder>& folders) {
  folders.resize(static_cast<size_t>(count));
  for (IndexFolder& f : folders) {
    f.path = r.Text();
    f.writeTime = static_cast<int64_t>(r.Number(8));
    const uint64_t entries = r.Number(4);
    if (r.failed || entries > r.Left() / kFolderEntryMinBytes) return false;
    f.entries.resize(static_cast<size_t>(entries));
    for (DirEntry& e : f.entries) {
      e.name = r.Text();
      const uint64_t flags = r.Number(1);
      e.isDirectory = (flags & 1) != 0;
      e.isDirectoryLink = (flags & 2) != 0;
      e.size = r.Number(8);
      e.writeTime = static_cast<int64_t>(r.Number(8));
    }
    if (r.failed) return false;
  }
  return r.Left() == 0;
}

}  // namespace

std::optional<LibraryIndex> DecodeLibraryIndex(const std::vector<uint8_t>& bytes, uint64_t listKey,
                                               IndexRefusal* why, bool withFolders) {
  auto refuse = [why](IndexRefusal reason) -> std::optional<LibraryIndex> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = IndexRefusal::None;
  if (bytes.empty()) return refuse(IndexRefusal::Empty);
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse(IndexRefusal::Foreign);
  Reader header(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
  const uint64_t version = header.Number(4);
  if (header.failed) return refuse(IndexRefusal::Torn);
  // The version is read before the checksum, which a later version may lay out otherwise.
  if (version < kLibraryIndexVersion) return refuse(IndexRefusal::Older);
  if (version > kLibraryIndexVersion) return refuse(IndexRefusal::Newer);
  if (bytes.size() < kHeaderBytes + kChecksumBytes) return refuse(IndexRefusal::Torn);
  const size_t body = bytes.size() - kChecksumBytes;
  Reader tail(bytes.data() + body, kChecksumBytes);
  if (tail.Number(8) != LibraryIndexChecksum(bytes.data(), body)) return refuse(IndexRefusal::Torn);

  Reader r(bytes.data() + sizeof kMagic + 4, body - sizeof kMagic - 4);
  LibraryIndex index;
  index.listKey = r.Number(8);
  if (index.listKey != listKey) return refuse(IndexRefusal::OtherList);
  const uint64_t entries = r.Number(4);
  const uint64_t folders = r.Number(4);
  const uint64_t directoryCount = r.Number(4);
  if (entries > r.Left() / kEntryMinBytes || folders > r.Left() / kFolderMinBytes ||
      directoryCount > r.Left() / kDirectoryMinBytes)
    return refuse(IndexRefusal::Torn);
  std::vector<String> directories(static_cast<size_t>(directoryCount));
  for (String& directory : directories) directory = r.Text();
  if (r.failed) return refuse(IndexRefusal::Torn);
  index.entries.resize(static_cast<size_t>(entries));
  for (IndexEntry& e : index.entries) {
    const uint64_t directory = r.Number(4);
    if (directory >= directories.size()) return refuse(IndexRefusal::Torn);
    const String name = r.Text();
    e.path.reserve(directories[directory].size() + name.size());
    e.path = directories[directory];
    e.path += name;
    e.size = r.Number(8);
    e.writeTime = static_cast<int64_t>(r.Number(8));
    e.age = static_cast<int64_t>(r.Number(8));
    e.width = static_cast<uint32_t>(r.Number(4));
    e.height = static_cast<uint32_t>(r.Number(4));
    e.orientation = static_cast<uint16_t>(r.Number(2));
    r.Number(2);
    e.taken = static_cast<int64_t>(r.Number(8));
    if (r.failed) return refuse(IndexRefusal::Torn);
  }
  index.folderCount = folders;
  index.foldersAt = body - r.Left();
  if (withFolders && !ReadFolders(r, folders, index.folders)) return refuse(IndexRefusal::Torn);
  return index;
}

std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  const LibraryIndex& index) {
  if (index.foldersAt < kHeaderBytes || index.foldersAt > bytes.size() - kChecksumBytes) return std::nullopt;
  Reader r(bytes.data() + index.foldersAt, bytes.size() - kChecksumBytes - index.foldersAt);
  std::vector<IndexFolder> folders;
  if (!ReadFolders(r, index.folderCount, folders)) return std::nullopt;
  return folders;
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
  if (!ForceDirectories(ExtractFileDir(file))) return false;
  return WriteFileReplacing(file, EncodeLibraryIndex(index), nullptr);
}

}  // namespace glimm
