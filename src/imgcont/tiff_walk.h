#pragma once

// Walking a TIFF structure (the payload of an Exif block): its byte order, its image file
// directories and their 12-byte entries. Every offset and count is checked against the block;
// damaged bytes read as "not there".

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imgcont/picture_header.h"

namespace glimm {

constexpr uint16_t kTiffTypeAscii = 2;
constexpr uint16_t kTiffTypeShort = 3;
constexpr uint16_t kTiffTypeLong = 4;
constexpr uint16_t kTiffTypeRational = 5;
constexpr uint16_t kTiffTypeIfd = 13;

// The block with its byte order; reads at offsets the caller has checked.
class TiffBytes {
 public:
  TiffBytes(ByteView bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  ByteView Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  uint16_t U16(size_t at) const {
    const uint8_t* p = bytes_.data() + at;
    return bigEndian_ ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  uint32_t U32(size_t at) const {
    uint32_t high = U16(bigEndian_ ? at : at + 2), low = U16(bigEndian_ ? at + 2 : at);
    return (high << 16) | low;
  }

 private:
  ByteView bytes_;
  bool bigEndian_;
};

// The byte order mark ("II" or "MM") and 42; nothing when the block does not start as TIFF.
std::optional<TiffBytes> OpenTiff(ByteView bytes);

// The offset of IFD0 as the header gives it (not checked).
inline uint32_t FirstIfdOffset(const TiffBytes& tiff) { return tiff.U32(4); }

// Where the first entry of `tag` in the directory at `ifd` starts; nothing when the directory
// does not lie wholly in the block (it must start after the 8-byte header) or has no such entry.
std::optional<size_t> FindIfdEntry(const TiffBytes& tiff, uint32_t ifd, uint16_t tag);

inline uint16_t EntryType(const TiffBytes& tiff, size_t entry) { return tiff.U16(entry + 2); }
inline uint32_t EntryCount(const TiffBytes& tiff, size_t entry) { return tiff.U32(entry + 4); }

// The value of an entry that holds one SHORT; nothing for another type or count.
std::optional<uint16_t> EntryShort(const TiffBytes& tiff, size_t entry);

// The offset held by a pointer entry (one LONG or IFD, as Exif's sub-directory pointers are).
std::optional<uint32_t> EntryOffset(const TiffBytes& tiff, size_t entry);

// The bytes of an entry's values of `elementBytes` each: in the value field when they fit in four,
// else at the offset it holds, checked against the block (the count may be any 32-bit number).
std::optional<ByteView> EntryValues(const TiffBytes& tiff, size_t entry, size_t elementBytes);

// The bytes of an ASCII entry: in the value field for up to four, else at the offset it holds,
// checked against the block. Nothing for another type or a value outside the block.
std::optional<ByteView> EntryAscii(const TiffBytes& tiff, size_t entry);

}  // namespace glimm
