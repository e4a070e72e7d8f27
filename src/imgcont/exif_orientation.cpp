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

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t Big32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t Little32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool StartsWith(ByteView bytes, const void* prefix, size_t size) {
  return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

bool IsJpeg(ByteView bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8; }
bool IsPng(ByteView bytes) { return StartsWith(bytes, kPngSignature, sizeof kPngSignature); }
bool IsWebp(ByteView bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

}  // namespace

int ReadPngOrientation(ByteView png) {
  if (!IsPng(png)) return 0;
  size_t pos = sizeof kPngSignature;
  // Each chunk: length (big-endian), type, data, CRC. The CRC is not checked: the decoder does.
  while (png.size() - pos >= 12) {
    const uint32_t length = Big32(png.data() + pos);
    const uint8_t* type = png.data() + pos + 4;
    if (length > png.size() - pos - 12) return 0;  // the chunk runs past the end of the file
    if (std::memcmp(type, "eXIf", 4) == 0) return ReadTiffOrientation(png.subspan(pos + 8, length));
    if (std::memcmp(type, "IEND", 4) == 0) return 0;
    pos += 12 + size_t{length};
  }
  return 0;
}

int ReadWebpOrientation(ByteView webp) {
  if (!IsWebp(webp)) return 0;
  size_t pos = 12;
  // Each chunk: FourCC, size (little-endian), data padded to an even length.
  while (webp.size() - pos >= 8) {
    const uint32_t size = Little32(webp.data() + pos + 4);
    if (size > webp.size() - pos - 8) return 0;
    if (std::memcmp(webp.data() + pos, "EXIF", 4) == 0) {
      ByteView tiff = webp.subspan(pos + 8, size);
      if (StartsWith(tiff, "Exif\0\0", 6)) tiff = tiff.subspan(6);
      return ReadTiffOrientation(tiff);
    }
    pos += 8 + size_t{size} + (size & 1u);
    if (pos > webp.size()) return 0;
  }
  return 0;
}

int ReadContainerOrientation(ByteView file) {
  if (IsJpeg(file)) return ReadJpegOrientation(file);
  if (IsPng(file)) return ReadPngOrientation(file);
  if (IsWebp(file)) return ReadWebpOrientation(file);
  return 0;
}

}  // namespace glimm
