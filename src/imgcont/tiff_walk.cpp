#include "imgcont/tiff_walk.h"

namespace glimm {

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kIfdEntryBytes = 12;

}  // namespace

std::optional<TiffBytes> OpenTiff(ByteView bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  bool bigEndian = false;
  if (bytes[0] == 'M' && bytes[1] == 'M') {
    bigEndian = true;
  } else if (!(bytes[0] == 'I' && bytes[1] == 'I')) {
    return std::nullopt;
  }
  const TiffBytes tiff(bytes, bigEndian);
  if (tiff.U16(2) != 42) return std::nullopt;
  return tiff;
}

std::optional<size_t> FindIfdEntry(const TiffBytes& tiff, uint32_t ifd, uint16_t tag) {
  if (tiff.Size() < kHeaderBytes || ifd < kHeaderBytes || ifd > tiff.Size() - 2) return std::nullopt;
  const size_t count = tiff.U16(ifd);
  // The whole directory must lie in the block: a count that runs past its end means damage.
  if (count * kIfdEntryBytes > tiff.Size() - ifd - 2) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = ifd + 2 + i * kIfdEntryBytes;
    if (tiff.U16(entry) == tag) return entry;
  }
  return std::nullopt;
}

std::optional<uint16_t> EntryShort(const TiffBytes& tiff, size_t entry) {
  // One SHORT sits in the first two bytes of the value field, in the block's byte order.
  if (EntryType(tiff, entry) != kTiffTypeShort || EntryCount(tiff, entry) != 1) return std::nullopt;
  return tiff.U16(entry + 8);
}

std::optional<uint32_t> EntryOffset(const TiffBytes& tiff, size_t entry) {
  const uint16_t type = EntryType(tiff, entry);
  if ((type != kTiffTypeLong && type != kTiffTypeIfd) || EntryCount(tiff, entry) != 1) return std::nullopt;
  return tiff.U32(entry + 8);
}

std::optional<ByteView> EntryValues(const TiffBytes& tiff, size_t entry, size_t elementBytes) {
  // In 64 bits: a count near 2^32 times eight bytes must not wrap round to a small size.
  const uint64_t bytes = uint64_t{EntryCount(tiff, entry)} * elementBytes;
  if (bytes <= 4) return tiff.Bytes().subspan(entry + 8, static_cast<size_t>(bytes));
  const uint32_t offset = tiff.U32(entry + 8);
  if (offset > tiff.Size() || bytes > tiff.Size() - offset) return std::nullopt;
  return tiff.Bytes().subspan(offset, static_cast<size_t>(bytes));
}

std::optional<ByteView> EntryAscii(const TiffBytes& tiff, size_t entry) {
  if (EntryType(tiff, entry) != kTiffTypeAscii) return std::nullopt;
  return EntryValues(tiff, entry, 1);
}

}  // namespace glimm
