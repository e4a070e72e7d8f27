// The Exif orientation reader over arbitrary bytes: no read outside the input, a value of 0 to 8,
// an answer that only depends on bytes it checked, and the same reading of a TIFF structure
// whether it comes bare or inside a JPEG's Exif block, a PNG's eXIf chunk or a WebP's EXIF chunk.

#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "imgcont/exif_orientation.h"

namespace {

using Reader = int (*)(glimm::ByteView);

void PutBig32(std::vector<uint8_t>& b, size_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void PutLittle32(std::vector<uint8_t>& b, size_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(v >> s));
}

std::vector<uint8_t> AsJpegExifBlock(glimm::ByteView tiff) {
  const size_t length = tiff.size() + 2 + 6;
  std::vector<uint8_t> file = {
      0xFF, 0xD8, 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 'E', 'x',
      'i',  'f',  0,    0};
  file.insert(file.end(), tiff.begin(), tiff.end());
  return file;
}

std::vector<uint8_t> AsPngExifChunk(glimm::ByteView tiff) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutBig32(file, tiff.size());
  file.insert(file.end(), {'e', 'X', 'I', 'f'});
  file.insert(file.end(), tiff.begin(), tiff.end());
  PutBig32(file, 0);  // CRC
  return file;
}

std::vector<uint8_t> AsWebpExifChunk(glimm::ByteView tiff) {
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  PutLittle32(file, 4 + 8 + tiff.size() + (tiff.size() & 1));
  file.insert(file.end(), {'W', 'E', 'B', 'P', 'E', 'X', 'I', 'F'});
  PutLittle32(file, tiff.size());
  file.insert(file.end(), tiff.begin(), tiff.end());
  if (tiff.size() & 1) file.push_back(0);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const int tiff = glimm::ReadTiffOrientation(bytes);
  FUZZ_CHECK(tiff >= 0 && tiff <= 8);
  const std::vector<uint8_t> tail = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0};
  for (Reader reader : {glimm::ReadJpegOrientation, glimm::ReadPngOrientation, glimm::ReadWebpOrientation,
                        glimm::ReadContainerOrientation, glimm::ReadTiffOrientation}) {
    const int found = reader(bytes);
    FUZZ_CHECK(found >= 0 && found <= 8);
    // A tag that was found lay inside the input: bytes after the end change nothing.
    if (found != 0) {
      std::vector<uint8_t> longer(bytes.begin(), bytes.end());
      longer.insert(longer.end(), tail.begin(), tail.end());
      FUZZ_CHECK(reader(longer) == found);
    }
  }
  // At most one container claims the bytes, and the dispatcher answers as that one does.
  const int jpeg = glimm::ReadJpegOrientation(bytes), png = glimm::ReadPngOrientation(bytes),
            webp = glimm::ReadWebpOrientation(bytes);
  FUZZ_CHECK((jpeg != 0) + (png != 0) + (webp != 0) <= 1);
  FUZZ_CHECK(glimm::ReadContainerOrientation(bytes) == jpeg + png + webp);

  // The input as the TIFF structure of each container's Exif block, when it fits in one.
  if (size <= 0xFFFF - 2 - 6) FUZZ_CHECK(glimm::ReadJpegOrientation(AsJpegExifBlock(bytes)) == tiff);
  FUZZ_CHECK(glimm::ReadPngOrientation(AsPngExifChunk(bytes)) == tiff);
  // A WebP's EXIF chunk may start with the "Exif\0\0" of a JPEG block; the structure follows it.
  const bool prefixed = size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0;
  const int webpTiff = prefixed ? glimm::ReadTiffOrientation(bytes.subspan(6)) : tiff;
  FUZZ_CHECK(glimm::ReadWebpOrientation(AsWebpExifChunk(bytes)) == webpTiff);
  FUZZ_CHECK(glimm::ReadContainerOrientation(AsPngExifChunk(bytes)) == tiff);
  return 0;
}
