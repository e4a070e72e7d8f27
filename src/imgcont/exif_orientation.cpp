#include "imgcont/exif_orientation.h"

#include <cstring>

namespace glimm {

namespace {

constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kIfdEntryBytes = 12;

class TiffBytes {
 public:
  TiffBytes(ByteView bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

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

int OrientationFromEntry(const TiffBytes& tiff, size_t entry) {
  // One SHORT sits in the first two bytes of the value field, in the block's byte order.
  if (tiff.U16(entry + 2) != kTypeShort || tiff.U32(entry + 4) != 1) return 0;
  uint16_t value = tiff.U16(entry + 8);
  return value >= 1 && value <= 8 ? value : 0;
}

}  // namespace

int ReadTiffOrientation(ByteView bytes) {
  if (bytes.size() < 8) return 0;
  bool bigEndian = false;
  if (bytes[0] == 'M' && bytes[1] == 'M') {
    bigEndian = true;
  } else if (!(bytes[0] == 'I' && bytes[1] == 'I')) {
    return 0;
  }
  const TiffBytes tiff(bytes, bigEndian);
  if (tiff.U16(2) != 42) return 0;
  const uint32_t ifd = tiff.U32(4);
  if (ifd < 8 || ifd > bytes.size() - 2) return 0;
  const size_t count = tiff.U16(ifd);
  // The whole directory must lie in the block: a count that runs past its end means damage.
  if (count * kIfdEntryBytes > bytes.size() - ifd - 2) return 0;
  for (size_t i = 0; i < count; ++i) {
    size_t entry = ifd + 2 + i * kIfdEntryBytes;
    if (tiff.U16(entry) == kOrientationTag) return OrientationFromEntry(tiff, entry);
  }
  return 0;
}

int ReadJpegOrientation(ByteView jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 0;
  size_t pos = 2;
  while (pos + 4 <= jpeg.size()) {
    if (jpeg[pos] != 0xFF) return 0;  // not a marker: the header is damaged
    const uint8_t marker = jpeg[pos + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 0;  // the scan starts: no Exif block before it
    const size_t length = (size_t{jpeg[pos + 2]} << 8) | jpeg[pos + 3];
    if (length < 2 || length > jpeg.size() - pos - 2) return 0;
    const ByteView payload = jpeg.subspan(pos + 4, length - 2);
    if (marker == 0xE1 && payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0)
      return ReadTiffOrientation(payload.subspan(6));
    pos += 2 + length;
  }
  return 0;
}

}  // namespace glimm
