// The Exif orientation reader over arbitrary bytes: no read outside the input, a value of 0 to 8,
// an answer that only depends on bytes it checked, and the same reading of a TIFF structure
// whether it comes bare or inside a JPEG's Exif block.

#include <vector>

#include "fuzz_support.h"
#include "imgcont/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const int jpeg = glimm::ReadJpegOrientation(bytes);
  const int tiff = glimm::ReadTiffOrientation(bytes);
  FUZZ_CHECK(jpeg >= 0 && jpeg <= 8);
  FUZZ_CHECK(tiff >= 0 && tiff <= 8);

  // A tag that was found lay inside the input: bytes after the end change nothing.
  std::vector<uint8_t> longer(bytes.begin(), bytes.end());
  longer.insert(longer.end(), {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0});
  if (jpeg != 0) FUZZ_CHECK(glimm::ReadJpegOrientation(longer) == jpeg);
  if (tiff != 0) FUZZ_CHECK(glimm::ReadTiffOrientation(longer) == tiff);

  // The input as the TIFF structure of an Exif block, when it fits in one.
  if (size <= 0xFFFF - 2 - 6) {
    const size_t length = size + 2 + 6;
    std::vector<uint8_t> wrapped = {
        0xFF, 0xD8, 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 'E', 'x',
        'i',  'f',  0,    0};
    wrapped.insert(wrapped.end(), bytes.begin(), bytes.end());
    FUZZ_CHECK(glimm::ReadJpegOrientation(wrapped) == tiff);
  }
  return 0;
}
