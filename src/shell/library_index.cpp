#include "shell/library_index.h"

#include <bit>
#include <cstring>
#include <string>

#include "core/file_system.h"

namespace glimm {

namespace {

constexpr char kMagic[8] = {'G', 'L', 'I', 'M', 'M', 'I', 'D', 'X'};
constexpr size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 4 + 4 + 4 + 8;
constexpr size_t kChecksumBytes = 8;
// The least an entry or a folder takes, so that a count read from a damaged file cannot ask for
// more memory than the file could describe.
constexpr size_t kFactsBytes = 8 + 8 + 8 + 4 + 4 + 2 + 2 + 8;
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
// eight bytes at a time, in four lanes that the processor runs side by side, so that the head of
// a 100,000-entry index is checked in a fraction of a millisecond.
}  // namespace

uint64_t LibraryIndexChecksum(const uint8_t* bytes, size_t count) {
  uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull,
                       0x2325cbf29ce48422ull};
  auto word = [bytes](size_t at) {
    uint64_t value = 0;
    for (int b = 0; b < 8; ++b) value |= static_cast<uint64_t>(bytes[at + static_cast<size_t>(b)]) << (8 * b);
    return value;
  };
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    for (size_t lane = 0; lane < 4; ++lane) {
      uint64_t& hash = lanes[lane];
      hash = (hash ^ word(i + 8 * lane)) * 0x100000001b3ull;
      hash ^= hash >> 32;
    }
  }
  uint64_t hash = lanes[0];
  for (size_t lane = 1; lane < 4; ++lane) hash = (hash ^ lanes[lane]) * 0x100000001b3ull;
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
  void NumberAt(size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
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
  // The same into `text`, whose room is used again.
  void TextInto(String& text) {
    const uint64_t units = Number(4);
    if (failed || units > left_ / 2) {
      failed = true;
      text.clear();
      return;
    }
    text.resize(static_cast<size_t>(units));
    for (char16_t& c : text) c = static_cast<char16_t>(p_[0] | (p_[1] << 8)), p_ += 2;
    left_ -= text.size() * 2;
  }
  // `count` numbers of four bytes each.
  std::vector<uint32_t> Numbers32(uint64_t count) {
    std::vector<uint32_t> values;
    if (failed || count > left_ / 4) {
      failed = true;
      return values;
    }
    values.resize(static_cast<size_t>(count));
    if constexpr (std::endian::native == std::endian::little) {
      if (!values.empty()) std::memcpy(values.data(), p_, values.size() * 4);
    } else {
      for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint32_t>(p_[4 * i] | (p_[4 * i + 1] << 8) | (p_[4 * i + 2] << 16)) |
                    (static_cast<uint32_t>(p_[4 * i + 3]) << 24);
    }
    p_ += values.size() * 4;
    left_ -= values.size() * 4;
    return values;
  }
  std::string Block(uint64_t count) {
    if (failed || count > left_) {
      failed = true;
      return std::string();
    }
    std::string block(reinterpret_cast<const char*>(p_), static_cast<size_t>(count));
    p_ += block.size();
    left_ -= block.size();
    return block;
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
  // The head: what the show starts from, the paths in the show's order as the show holds them
  // (slide_paths.h), with a checksum of its own so that it is known good before the rest is read.
  const SlidePaths& paths = index.paths;
  // Room for the whole file at once, so that it is not copied as it grows.
  size_t estimate = kHeaderBytes + 3 * kChecksumBytes + 8 * paths.Runs().size() + 4 * paths.size() +
                    paths.Names().size() + kFactsBytes * paths.size();
  for (const String& folder : paths.Folders()) estimate += 4 + 2 * folder.size();
  for (const IndexFolder& f : index.folders) {
    estimate += kFolderMinBytes + 2 * f.path.size();
    for (const DirEntry& e : f.entries) estimate += kFolderEntryMinBytes + 2 * e.name.size();
  }
  w.Out().reserve(estimate);
  w.Number(paths.size(), 4);
  w.Number(index.folders.size(), 4);
  w.Number(paths.Folders().size(), 4);
  const size_t headEndAt = w.Out().size();
  w.Number(0, 8);
  for (const String& folder : paths.Folders()) w.Text(folder);
  w.Number(paths.Runs().size(), 4);
  for (const SlidePaths::Run& run : paths.Runs()) {
    w.Number(run.first, 4);
    w.Number(run.folder, 4);
  }
  for (uint32_t end : paths.NameEnds()) w.Number(end, 4);
  w.Number(paths.Names().size(), 4);
  w.Bytes(paths.Names().data(), paths.Names().size());
  w.NumberAt(headEndAt, w.Out().size(), 8);
  w.Number(LibraryIndexChecksum(w.Out().data(), w.Out().size()), 8);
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

namespace {

struct Header {
  uint64_t listKey = 0;
  uint64_t entries = 0;
  uint64_t folders = 0;
  uint64_t directories = 0;
  uint64_t headEnd = 0;  // where the head's checksum is
};

// The header of the file that begins `bytes` (the whole file or its head), with the head's
// checksum checked; the version is read before anything a later version may lay out otherwise.
IndexRefusal ReadHeader(const uint8_t* bytes, size_t size, Header& h) {
  if (size == 0) return IndexRefusal::Empty;
  if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return IndexRefusal::Foreign;
  Reader r(bytes + sizeof kMagic, size - sizeof kMagic);
  const uint64_t version = r.Number(4);
  if (r.failed) return IndexRefusal::Torn;
  if (version < kLibraryIndexVersion) return IndexRefusal::Older;
  if (version > kLibraryIndexVersion) return IndexRefusal::Newer;
  h.listKey = r.Number(8);
  h.entries = r.Number(4);
  h.folders = r.Number(4);
  h.directories = r.Number(4);
  h.headEnd = r.Number(8);
  if (r.failed || h.headEnd < kHeaderBytes || h.headEnd > size || size - h.headEnd < kChecksumBytes)
    return IndexRefusal::Torn;
  const size_t head = static_cast<size_t>(h.headEnd);
  const size_t body = head - kHeaderBytes;
  if (h.entries > body / 4 || h.directories > body / kDirectoryMinBytes) return IndexRefusal::Torn;
  Reader sum(bytes + head, kChecksumBytes);
  if (sum.Number(8) != LibraryIndexChecksum(bytes, head)) return IndexRefusal::Torn;
  return IndexRefusal::None;
}

// The head's paths; nothing when its parts do not fill it exactly or do not fit together.
std::optional<SlidePaths> ReadHead(const uint8_t* bytes, const Header& h) {
  Reader r(bytes + kHeaderBytes, static_cast<size_t>(h.headEnd) - kHeaderBytes);
  std::vector<String> folders(static_cast<size_t>(h.directories));
  for (String& folder : folders) r.TextInto(folder);
  const uint64_t runCount = r.Number(4);
  if (r.failed || runCount > r.Left() / 8) return std::nullopt;
  std::vector<SlidePaths::Run> runs(static_cast<size_t>(runCount));
  for (SlidePaths::Run& run : runs) {
    run.first = static_cast<uint32_t>(r.Number(4));
    run.folder = static_cast<uint32_t>(r.Number(4));
  }
  std::vector<uint32_t> nameEnds = r.Numbers32(h.entries);
  std::string names = r.Block(r.Number(4));
  if (r.failed || r.Left() != 0) return std::nullopt;
  return SlidePaths::FromParts(std::move(folders), std::move(runs), std::move(nameEnds), std::move(names));
}

}  // namespace

std::optional<SlidePaths> DecodeLibraryIndexPaths(const uint8_t* bytes, size_t size, uint64_t listKey,
                                                  IndexRefusal* why) {
  auto refuse = [why](IndexRefusal reason) -> std::optional<SlidePaths> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = IndexRefusal::None;
  Header h;
  if (const IndexRefusal refusal = ReadHeader(bytes, size, h); refusal != IndexRefusal::None)
    return refuse(refusal);
  if (h.listKey != listKey) return refuse(IndexRefusal::OtherList);
  std::optional<SlidePaths> paths = ReadHead(bytes, h);
  if (!paths) return refuse(IndexRefusal::Torn);
  return paths;
}

std::optional<LibraryIndex> DecodeLibraryIndex(const std::vector<uint8_t>& bytes, uint64_t listKey,
                                               IndexRefusal* why, bool withFolders) {
  auto refuse = [why](IndexRefusal reason) -> std::optional<LibraryIndex> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = IndexRefusal::None;
  Header h;
  if (const IndexRefusal refusal = ReadHeader(bytes.data(), bytes.size(), h); refusal != IndexRefusal::None)
    return refuse(refusal);
  if (bytes.size() < h.headEnd + 2 * kChecksumBytes) return refuse(IndexRefusal::Torn);
  const size_t body = bytes.size() - kChecksumBytes;
  Reader tail(bytes.data() + body, kChecksumBytes);
  if (tail.Number(8) != LibraryIndexChecksum(bytes.data(), body)) return refuse(IndexRefusal::Torn);
  LibraryIndex index;
  index.listKey = h.listKey;
  if (index.listKey != listKey) return refuse(IndexRefusal::OtherList);
  const size_t restAt = static_cast<size_t>(h.headEnd) + kChecksumBytes;
  Reader r(bytes.data() + restAt, body - restAt);
  if (h.entries > r.Left() / kFactsBytes || h.folders > r.Left() / kFolderMinBytes)
    return refuse(IndexRefusal::Torn);
  std::optional<SlidePaths> paths = ReadHead(bytes.data(), h);
  if (!paths) return refuse(IndexRefusal::Torn);
  index.entries.resize(paths->size());
  for (size_t i = 0; i < index.entries.size(); ++i) {
    IndexEntry& e = index.entries[i];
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
  if (index.foldersAt < kHeaderBytes || index.foldersAt > bytes.size() - kChecksumBytes) return std::nullopt;
  Reader r(bytes.data() + index.foldersAt, bytes.size() - kChecksumBytes - index.foldersAt);
  std::vector<IndexFolder> folders;
  if (!ReadFolders(r, index.folderCount, folders)) return std::nullopt;
  return folders;
}

std::optional<std::vector<IndexFolder>> DecodeLibraryIndexFolders(const std::vector<uint8_t>& bytes,
                                                                  uint64_t listKey) {
  Header h;
  if (ReadHeader(bytes.data(), bytes.size(), h) != IndexRefusal::None || h.listKey != listKey)
    return std::nullopt;
  if (bytes.size() < h.headEnd + 2 * kChecksumBytes) return std::nullopt;
  const size_t body = bytes.size() - kChecksumBytes;
  Reader tail(bytes.data() + body, kChecksumBytes);
  if (tail.Number(8) != LibraryIndexChecksum(bytes.data(), body)) return std::nullopt;
  const size_t restAt = static_cast<size_t>(h.headEnd) + kChecksumBytes;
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
  if (!reader.Open(file, nullptr)) {
    if (why) *why = IndexRefusal::Empty;
    return std::nullopt;
  }
  // Reads until `want` bytes are there or the file ends.
  std::vector<uint8_t> bytes;
  auto readTo = [&](size_t want) {
    while (bytes.size() < want) {
      const size_t had = bytes.size();
      bytes.resize(want);
      const std::optional<size_t> got = reader.Read(bytes.data() + had, want - had, nullptr);
      bytes.resize(had + (got ? *got : 0));
      if (!got || *got == 0) return;
    }
  };
  readTo(kHeaderBytes);
  if (bytes.size() == kHeaderBytes) {
    Reader r(bytes.data() + kHeaderBytes - 8, 8);
    const uint64_t headEnd = r.Number(8);
    if (headEnd >= kHeaderBytes && headEnd <= kMaxIndexBytes)
      readTo(static_cast<size_t>(headEnd) + kChecksumBytes);
  }
  return DecodeLibraryIndexPaths(bytes.data(), bytes.size(), listKey, why);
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
