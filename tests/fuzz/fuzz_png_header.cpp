// The PNG header reader over arbitrary bytes: no read outside the input, and facts that agree
// with the IHDR bytes and with the size check made before decoding.

#include "fuzz_support.h"
#include "imgcont/picture_header.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const auto facts = glimm::ReadPngFacts(bytes);
  if (!facts) return 0;
  FUZZ_CHECK(size >= 29);  // signature, IHDR length and type, 13 bytes of IHDR
  FUZZ_CHECK(facts->width == Be32(data + 16) && facts->height == Be32(data + 20));
  FUZZ_CHECK(facts->bitDepth == data[24] && facts->colorType == data[25]);
  const int bits = glimm::PngBitCount(facts->colorType, facts->bitDepth);
  FUZZ_CHECK(bits >= 0 && bits <= 4 * 255);
  // A single transparent colour exists only for grey, RGB and palette pictures; pictures with an
  // alpha channel are always partly transparent.
  if (facts->transparency == glimm::PngTransparency::Bit) {
    FUZZ_CHECK(facts->colorType == 0 || facts->colorType == 2 || facts->colorType == 3);
    FUZZ_CHECK(facts->transparentColor <= 0xFFFFFF);
  }
  if (facts->colorType == 4 || facts->colorType == 6)
    FUZZ_CHECK(facts->transparency == glimm::PngTransparency::Partial);
  const auto claimed = glimm::ReadClaimedSize(bytes);
  FUZZ_CHECK(claimed && claimed->width == facts->width && claimed->height == facts->height);
  (void)glimm::ClaimedSizeFits(*claimed);
  return 0;
}
