// The GIF block walker over arbitrary bytes: no read outside the input, colour-table depths
// within what the format can state, and a claimed size that covers the first frame.

#include <cstring>

#include "fuzz_support.h"
#include "imgcont/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const auto facts = glimm::ReadGifFacts(bytes);
  if (!facts) return 0;
  FUZZ_CHECK(size >= 13);
  FUZZ_CHECK(facts->width == (data[6] | (data[7] << 8)) && facts->height == (data[8] | (data[9] << 8)));
  FUZZ_CHECK(facts->deepestTableBits >= 0 && facts->deepestTableBits <= 8);
  const auto claimed = glimm::ReadClaimedSize(bytes);
  FUZZ_CHECK(claimed.has_value());
  // The PNG signature is tried first; bytes that start as a GIF are never taken for a PNG.
  FUZZ_CHECK(claimed->width >= static_cast<uint32_t>(facts->width));
  FUZZ_CHECK(claimed->height >= static_cast<uint32_t>(facts->height));
  if (facts->firstFrame) {
    const auto& f = *facts->firstFrame;
    FUZZ_CHECK(f.left >= 0 && f.top >= 0 && f.width >= 0 && f.height >= 0);
    FUZZ_CHECK(f.left <= 0xFFFF && f.top <= 0xFFFF && f.width <= 0xFFFF && f.height <= 0xFFFF);
    FUZZ_CHECK(claimed->width >= static_cast<uint32_t>(f.left + f.width));
    FUZZ_CHECK(claimed->height >= static_cast<uint32_t>(f.top + f.height));
  }
  (void)glimm::ClaimedSizeFits(*claimed);
  return 0;
}
