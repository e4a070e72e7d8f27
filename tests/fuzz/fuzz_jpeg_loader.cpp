// The JPEG decoder on libjpeg-turbo over arbitrary bytes, at a scale taken from the input's
// length: no read outside the input or write outside the picture, a refused file leaves the
// picture empty with a reason, and an accepted one has the size of the scale it was decoded at,
// 24 bits or (CMYK) 32 bits. Pictures that would decode to more than 64 K pixels, or whose stored
// size passes 4 megapixels (a progressive file keeps all of its coefficients), are stopped as a
// worker asked to end would be (through the same stop request), so every input stays quick.

#include <atomic>

#include "core/bitmap.h"
#include "core/thread_stop.h"
#include "fuzz_support.h"
#include "imgcont/jpeg_decode.h"

namespace {

constexpr long long kMaxPixels = 1 << 16;
constexpr long long kMaxStoredPixels = 1 << 22;

// Touches every pixel byte, so that a picture smaller than it claims shows under AddressSanitizer.
unsigned Checksum(const glimm::Bitmap& bmp) {
  unsigned sum = 0;
  const uint8_t* bits = bmp.Bits();
  for (size_t i = 0; i < bmp.ByteSize(); ++i) sum += bits[i];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using glimm::JpegScaledSide;
  using glimm::Size;
  std::atomic<bool> tooLarge{false};
  glimm::ThreadStopScope stopScope(tooLarge);
  const int eighths = static_cast<int>(size % 8) + 1;
  glimm::JpegDecodeOptions options;
  options.smoothing = (size / 8) % 2 == 1;
  Size asked;
  options.atLeast = [&](Size stored) {
    asked = eighths == 8
                ? Size{}
                : Size{JpegScaledSide(stored.width, eighths), JpegScaledSide(stored.height, eighths)};
    if (static_cast<long long>(JpegScaledSide(stored.width, eighths)) *
                JpegScaledSide(stored.height, eighths) >
            kMaxPixels ||
        static_cast<long long>(stored.width) * stored.height > kMaxStoredPixels)
      tooLarge = true;
    return asked;
  };
  glimm::Bitmap picture;
  glimm::JpegDecodeResult result;
  glimm::String why;
  const bool accepted = glimm::DecodeJpeg(glimm::ByteView(data, size), options, picture, result, &why);
  if (!accepted) {
    FUZZ_CHECK(picture.Empty());
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(!tooLarge);
  FUZZ_CHECK(result.scaleEighths >= 1 && result.scaleEighths <= eighths);
  FUZZ_CHECK(picture.Width() == JpegScaledSide(result.stored.width, result.scaleEighths));
  FUZZ_CHECK(picture.Height() == JpegScaledSide(result.stored.height, result.scaleEighths));
  FUZZ_CHECK(picture.Width() >= asked.width && picture.Height() >= asked.height);
  FUZZ_CHECK(picture.Format() == (result.cmyk ? glimm::PixelFormat::Bits32 : glimm::PixelFormat::Bits24));
  FUZZ_CHECK(!(result.cmyk && result.grey));
  (void)Checksum(picture);
  return 0;
}
