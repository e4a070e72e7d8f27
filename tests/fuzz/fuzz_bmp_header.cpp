// The size claimed by a picture header (BMP, and JPEG frames, which share the same entry point)
// over arbitrary bytes: no read outside the input, and for BMP the magnitudes of the header's
// signed width and height, top-down pictures and INT_MIN included.

#include <cstdlib>

#include "core/bitmap.h"

#include "fuzz_support.h"
#include "imgcont/picture_header.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint32_t Magnitude(uint32_t bits) { return (bits & 0x80000000u) ? 0u - bits : bits; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const auto claimed = glimm::ReadClaimedSize(bytes);
  const bool bmp = size >= 26 && data[0] == 'B' && data[1] == 'M';
  if (bmp) {
    FUZZ_CHECK(claimed.has_value());
    if (Le32(data + 14) == 12) {
      FUZZ_CHECK(claimed->width == uint32_t(data[18] | (data[19] << 8)));
      FUZZ_CHECK(claimed->height == uint32_t(data[20] | (data[21] << 8)));
    } else {
      FUZZ_CHECK(claimed->width == Magnitude(Le32(data + 18)));
      FUZZ_CHECK(claimed->height == Magnitude(Le32(data + 22)));
    }
  }
  if (claimed) {
    const bool fits = glimm::ClaimedSizeFits(*claimed);
    // Four bytes per pixel must fit the bitmap cap when the size is accepted.
    if (fits) FUZZ_CHECK(uint64_t{claimed->width} * claimed->height * 4 <= glimm::MaxBitmapBytes());
  }
  return 0;
}
