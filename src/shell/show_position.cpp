#include "shell/show_position.h"

#include <cstring>

#include "core/file_system.h"

namespace glimm {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'L', 'P', 'S'};
constexpr size_t kHeaderBytes = 4 + 4;
constexpr size_t kChecksumBytes = 8;

uint64_t Checksum(const uint8_t* bytes, size_t count) {
  uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

class Writer {
 public:
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Text(const String& s) {
    U32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) {
      bytes.push_back(static_cast<uint8_t>(c));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  bool U32(uint32_t& v) {
    if (left_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{data_[i]} << (8 * i);
    Skip(4);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Text(String& s) {
    uint32_t units = 0;
    if (!U32(units) || units > left_ / 2) return false;
    s.resize(units);
    for (uint32_t i = 0; i < units; ++i) s[i] = static_cast<char16_t>(data_[2 * i] | (data_[2 * i + 1] << 8));
    Skip(size_t{units} * 2);
    return true;
  }
  size_t Left() const { return left_; }

 private:
  void Skip(size_t n) {
    data_ += n;
    left_ -= n;
  }
  const uint8_t* data_;
  size_t left_;
};

}  // namespace

std::vector<uint8_t> EncodeShowPosition(const ShowPosition& position) {
  Writer w;
  w.bytes.assign(std::begin(kMagic), std::end(kMagic));
  w.U32(kShowPositionVersion);
  w.U32(static_cast<uint32_t>(position.order));
  w.U32(static_cast<uint32_t>(position.fUseRandTbl));
  w.U32(static_cast<uint32_t>(position.next));
  w.Text(position.nextPath);
  w.U32(static_cast<uint32_t>(position.rest.size()));
  for (const String& path : position.rest) w.Text(path);
  w.U64(Checksum(w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

std::optional<ShowPosition> DecodeShowPosition(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderBytes + kChecksumBytes || std::memcmp(bytes.data(), kMagic, 4) != 0)
    return std::nullopt;
  const size_t body = bytes.size() - kChecksumBytes;
  uint64_t stored = 0;
  for (int i = 0; i < 8; ++i) stored |= uint64_t{bytes[body + i]} << (8 * i);
  if (stored != Checksum(bytes.data(), body)) return std::nullopt;
  Reader r(bytes.data() + 4, body - 4);
  uint32_t version = 0;
  if (!r.U32(version) || version != kShowPositionVersion) return std::nullopt;
  ShowPosition position;
  uint32_t count = 0;
  if (!r.I32(position.order) || !r.I32(position.fUseRandTbl) || !r.I32(position.next) ||
      !r.Text(position.nextPath) || !r.U32(count) || count > r.Left() / 4)
    return std::nullopt;
  position.rest.resize(count);
  for (String& path : position.rest)
    if (!r.Text(path)) return std::nullopt;
  if (r.Left() != 0 || position.next < 0) return std::nullopt;
  return position;
}

String ShowPositionFile(const String& indexFile) {
  return indexFile.empty() ? String() : ChangeFileExt(indexFile, u".pos");
}

std::optional<ShowPosition> ReadShowPosition(const String& file) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file, nullptr, kMaxPositionBytes);
  if (!bytes) return std::nullopt;
  return DecodeShowPosition(*bytes);
}

bool WriteShowPosition(const String& file, const ShowPosition& position) {
  if (!ForceDirectories(ExtractFileDir(file))) return false;
  return WriteFileReplacing(file, EncodeShowPosition(position), nullptr);
}

}  // namespace glimm
