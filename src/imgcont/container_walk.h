#pragma once

// Walking the blocks of the three containers that carry metadata beside the picture: JPEG
// segments, PNG chunks and RIFF (WebP) chunks. Each walk checks every length against the bytes
// and ends at the first block that runs past them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imgcont/picture_header.h"

namespace glimm {

inline uint32_t ReadBig32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline uint32_t ReadLittle32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline bool BytesStartWith(ByteView bytes, const void* prefix, size_t size) {
  return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

inline bool IsJpegFile(ByteView bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8; }
inline bool IsPngFile(ByteView bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return BytesStartWith(bytes, kSignature, sizeof kSignature);
}
inline bool IsWebpFile(ByteView bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

// The segments of a JPEG's header, from SOI up to the start of the first scan (or EOI), as
// visit(marker, payload) -> bool, false to stop. Fill bytes and markers without a length are
// passed over; a byte that is not a marker or a length below 2 or past the end ends the walk.
template <typename Visit>
void ForEachJpegSegment(ByteView jpeg, Visit visit) {
  if (!IsJpegFile(jpeg)) return;
  size_t pos = 2;
  while (pos + 4 <= jpeg.size()) {
    if (jpeg[pos] != 0xFF) return;  // not a marker: the header is damaged
    const uint8_t marker = jpeg[pos + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;  // the scan starts: the header is over
    const size_t length = (size_t{jpeg[pos + 2]} << 8) | jpeg[pos + 3];
    if (length < 2 || length > jpeg.size() - pos - 2) return;
    if (!visit(marker, jpeg.subspan(pos + 4, length - 2))) return;
    pos += 2 + length;
  }
}

// The chunks of a PNG after its signature, as visit(type, data) -> bool (type: 4 bytes), false to
// stop. Each chunk is length (big-endian), type, data and CRC; the CRC is not checked (the
// decoder does) but must be there. The walk ends at a chunk that runs past the end.
template <typename Visit>
void ForEachPngChunk(ByteView png, Visit visit) {
  if (!IsPngFile(png)) return;
  size_t pos = 8;
  while (png.size() - pos >= 12) {
    const uint32_t length = ReadBig32(png.data() + pos);
    if (length > png.size() - pos - 12) return;
    if (!visit(png.data() + pos + 4, png.subspan(pos + 8, length))) return;
    pos += 12 + size_t{length};
  }
}

// The chunks of a WebP file after "RIFF", size and "WEBP", as visit(fourCc, data) -> bool
// (fourCc: 4 bytes), false to stop. Each chunk is FourCC, size (little-endian) and data padded
// to an even length; the walk ends at a chunk or pad byte that runs past the end.
template <typename Visit>
void ForEachWebpChunk(ByteView webp, Visit visit) {
  if (!IsWebpFile(webp)) return;
  size_t pos = 12;
  while (webp.size() - pos >= 8) {
    const uint32_t size = ReadLittle32(webp.data() + pos + 4);
    if (size > webp.size() - pos - 8) return;
    if (!visit(webp.data() + pos, webp.subspan(pos + 8, size))) return;
    pos += 8 + size_t{size} + (size & 1u);
    if (pos > webp.size()) return;
  }
}

}  // namespace glimm
