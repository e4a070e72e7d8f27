#pragma once

// Small picture files built byte by byte for the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace glimm::test {

using Bytes = std::vector<uint8_t>;

inline void Put16Le(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32Le(Bytes& b, uint32_t v) {
  Put16Le(b, v & 0xFFFF);
  Put16Le(b, v >> 16);
}
inline void Put32Be(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A BMP file: 40-byte header (plus three masks for BI_BITFIELDS), palette, rows as given
// (already padded, in file order).
inline Bytes BmpFile(int32_t width, int32_t height, int bitCount, const std::vector<uint32_t>& palette,
                     const Bytes& rows, uint32_t compression = 0, const std::vector<uint32_t>& masks = {}) {
  Bytes b = {'B', 'M'};
  uint32_t offset = 54 + static_cast<uint32_t>(masks.size() * 4 + palette.size() * 4);
  Put32Le(b, offset + static_cast<uint32_t>(rows.size()));
  Put32Le(b, 0);
  Put32Le(b, offset);
  Put32Le(b, 40);
  Put32Le(b, static_cast<uint32_t>(width));
  Put32Le(b, static_cast<uint32_t>(height));
  Put16Le(b, 1);
  Put16Le(b, static_cast<uint32_t>(bitCount));
  Put32Le(b, compression);
  Put32Le(b, static_cast<uint32_t>(rows.size()));
  Put32Le(b, 0);
  Put32Le(b, 0);
  Put32Le(b, static_cast<uint32_t>(palette.size()));
  Put32Le(b, 0);
  for (uint32_t m : masks) Put32Le(b, m);
  for (uint32_t c : palette) Put32Le(b, c);  // 0x00RRGGBB little-endian: blue, green, red, 0
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

inline void PngChunk(Bytes& b, const char* type, const Bytes& data) {
  Put32Be(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  Put32Be(b, 0);  // CRC: the header readers do not check it
}

// PNG signature and IHDR, then the given chunks (type, data) and an empty IDAT.
inline Bytes PngFile(uint32_t width, uint32_t height, int bitDepth, int colorType,
                     const std::vector<std::pair<std::string, Bytes>>& chunks = {}) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  Put32Be(ihdr, width);
  Put32Be(ihdr, height);
  ihdr.push_back(static_cast<uint8_t>(bitDepth));
  ihdr.push_back(static_cast<uint8_t>(colorType));
  ihdr.insert(ihdr.end(), {0, 0, 0});
  PngChunk(b, "IHDR", ihdr);
  for (const auto& [type, data] : chunks) PngChunk(b, type.c_str(), data);
  PngChunk(b, "IDAT", {});
  PngChunk(b, "IEND", {});
  return b;
}

// Packed field of a colour table of 2^bits entries (0: no table).
inline uint8_t GifTableField(int bits) { return bits == 0 ? 0 : static_cast<uint8_t>(0x80 | (bits - 1)); }

inline void GifTable(Bytes& b, int bits) {
  if (bits > 0) b.insert(b.end(), size_t{3} << bits, 0x40);
}

struct GifFrameSpec {
  int left, top, width, height;
  int localTableBits;
};

// GIF89a with a graphic control extension before each frame and one data sub-block per frame.
inline Bytes GifFile(int width, int height, int globalBits, const std::vector<GifFrameSpec>& frames,
                     bool trailer = true) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16Le(b, static_cast<uint32_t>(width));
  Put16Le(b, static_cast<uint32_t>(height));
  b.push_back(GifTableField(globalBits));
  b.push_back(0);
  b.push_back(0);
  GifTable(b, globalBits);
  for (const GifFrameSpec& f : frames) {
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
    b.push_back(0x2C);
    Put16Le(b, static_cast<uint32_t>(f.left));
    Put16Le(b, static_cast<uint32_t>(f.top));
    Put16Le(b, static_cast<uint32_t>(f.width));
    Put16Le(b, static_cast<uint32_t>(f.height));
    b.push_back(GifTableField(f.localTableBits));
    GifTable(b, f.localTableBits);
    b.insert(b.end(), {2, 3, 0x44, 0x01, 0, 0});  // min code size 2, one 3-byte sub-block, end
  }
  if (trailer) b.push_back(0x3B);
  return b;
}

inline void Put16Be(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

// One IFD entry of an Exif (TIFF) structure.
struct IfdEntry {
  uint16_t tag, type;
  uint32_t count;
  uint32_t value;  // a SHORT sits in the first two bytes of the value field
};

// A TIFF structure as a JPEG's Exif block carries it: byte order mark, 42, IFD0 at offset 8 with
// the entries as given, and a zero link to the next IFD.
inline Bytes TiffStructure(bool bigEndian, const std::vector<IfdEntry>& entries) {
  auto put16 = [&](Bytes& b, uint32_t v) { bigEndian ? Put16Be(b, v) : Put16Le(b, v); };
  auto put32 = [&](Bytes& b, uint32_t v) { bigEndian ? Put32Be(b, v) : Put32Le(b, v); };
  Bytes b = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  put16(b, 42);
  put32(b, 8);
  put16(b, static_cast<uint32_t>(entries.size()));
  for (const IfdEntry& e : entries) {
    put16(b, e.tag);
    put16(b, e.type);
    put32(b, e.count);
    if (e.type == 3 && e.count == 1) {
      put16(b, e.value);
      put16(b, 0);
    } else {
      put32(b, e.value);
    }
  }
  put32(b, 0);
  return b;
}

// The entries of a camera's IFD0 around an orientation tag: make (ASCII at an offset), the
// orientation as one SHORT, resolution unit.
inline std::vector<IfdEntry> CameraIfd(int orientation) {
  return {{271, 2, 6, 200}, {274, 3, 1, static_cast<uint32_t>(orientation)}, {296, 3, 1, 2}};
}

// A JPEG segment: marker, big-endian length (itself included), payload.
inline Bytes JpegSegment(uint8_t marker, const Bytes& payload) {
  Bytes b = {0xFF, marker};
  Put16Be(b, static_cast<uint32_t>(payload.size() + 2));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// An APP1 segment holding "Exif\0\0" and the TIFF structure.
inline Bytes ExifSegment(const Bytes& tiff) {
  Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  return JpegSegment(0xE1, payload);
}

// The head of a JPEG file: SOI, the given segments, and the start of a scan.
inline Bytes JpegHead(const std::vector<Bytes>& segments) {
  Bytes b = {0xFF, 0xD8};
  for (const Bytes& s : segments) b.insert(b.end(), s.begin(), s.end());
  Bytes sos = JpegSegment(0xDA, {1, 1, 0, 0, 63, 0});
  b.insert(b.end(), sos.begin(), sos.end());
  b.insert(b.end(), {0x12, 0x34, 0xFF, 0xD9});
  return b;
}

// A whole JPEG file with segments put in right after its SOI marker.
inline Bytes InsertAfterSoi(const Bytes& jpeg, const Bytes& segments) {
  Bytes b = jpeg;
  b.insert(b.begin() + 2, segments.begin(), segments.end());
  return b;
}

// An APP2 segment carrying chunk `seq` of `count` of an ICC profile.
inline Bytes IccSegment(int seq, int count, const Bytes& chunk) {
  Bytes payload = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
  payload.push_back(static_cast<uint8_t>(seq));
  payload.push_back(static_cast<uint8_t>(count));
  payload.insert(payload.end(), chunk.begin(), chunk.end());
  return JpegSegment(0xE2, payload);
}

// Value of an IFD entry that points at directory `index` of TiffDirectories.
constexpr uint32_t TiffDirectoryRef(uint32_t index) { return 0xFFFF0000u + index; }

// A TIFF structure with several directories, one after another from offset 8, each followed by a
// zero link. A LONG entry whose value is TiffDirectoryRef(i) gets the offset of directory i; an
// ASCII entry of up to four bytes holds the value's bytes high byte first, in file order ('R03\0'
// as 0x52303300) whatever the byte order.
inline Bytes TiffDirectories(bool bigEndian, const std::vector<std::vector<IfdEntry>>& directories) {
  auto put16 = [&](Bytes& b, uint32_t v) { bigEndian ? Put16Be(b, v) : Put16Le(b, v); };
  auto put32 = [&](Bytes& b, uint32_t v) { bigEndian ? Put32Be(b, v) : Put32Le(b, v); };
  std::vector<uint32_t> offsets;
  uint32_t at = 8;
  for (const auto& entries : directories) {
    offsets.push_back(at);
    at += 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
  }
  Bytes b = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  put16(b, 42);
  put32(b, 8);
  for (const auto& entries : directories) {
    put16(b, static_cast<uint32_t>(entries.size()));
    for (const IfdEntry& e : entries) {
      put16(b, e.tag);
      put16(b, e.type);
      put32(b, e.count);
      if (e.type == 3 && e.count == 1) {
        put16(b, e.value);
        put16(b, 0);
      } else if (e.type == 2 && e.count <= 4) {
        Put32Be(b, e.value);
      } else if (e.type == 4 && e.value >= TiffDirectoryRef(0) &&
                 e.value - TiffDirectoryRef(0) < offsets.size()) {
        put32(b, offsets[e.value - TiffDirectoryRef(0)]);
      } else {
        put32(b, e.value);
      }
    }
    put32(b, 0);
  }
  return b;
}

// A WebP file: RIFF header, "WEBP", then the given chunks (FourCC, data), each padded to an even
// length as the container asks.
inline Bytes WebpFile(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  Bytes body = {'W', 'E', 'B', 'P'};
  for (const auto& [fourCc, data] : chunks) {
    body.insert(body.end(), fourCc.begin(), fourCc.end());
    Put32Le(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    if (data.size() % 2) body.push_back(0);
  }
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32Le(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

}  // namespace glimm::test
