// The JPEG decoder on libjpeg-turbo over arbitrary bytes, at a scale taken from the input's
// length, the bytes in memory or coming from a reader in pieces of a size also taken from it, and
// with a third of the inputs reduced to a size a little below the scale's as the rows come: no
// read outside the input or write outside the picture, a refused file leaves the picture empty
// with a reason, and an accepted one has the size of the scale it was decoded at, 24 bits or
// (CMYK) 32 bits, or, reduced, exactly the size asked for in 32 bits. Pictures that would decode to more than
// 64 K pixels, or whose stored size passes 4 megapixels (a progressive file keeps all of its coefficients),
// are stopped as a worker asked to end would be (through the same stop request), so every input stays quick.

#include <algorithm>
#include <atomic>
#include <optional>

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
  const int mode = static_cast<int>((size / 16) % 3);  // 0 memory, 1 reader, 2 reader and reduced
  const size_t piece = 1 + (size / 48) % 4096;
  const int less = static_cast<int>((size / 48) % 5);
  glimm::JpegDecodeOptions options;
  options.smoothing = (size / 8) % 2 == 1;
  options.reduceToAtLeast = mode == 2;
  options.eighths = eighths;
  Size asked;
  options.atLeast = [&](Size stored) {
    const Size scaled{JpegScaledSide(stored.width, eighths), JpegScaledSide(stored.height, eighths)};
    asked = eighths == 8 && mode != 2 ? Size{} : scaled;
    if (mode == 2) asked = Size{std::max(1, scaled.width - less), std::max(1, scaled.height - less)};
    if (static_cast<long long>(scaled.width) * scaled.height > kMaxPixels ||
        static_cast<long long>(stored.width) * stored.height > kMaxStoredPixels)
      tooLarge = true;
    return asked;
  };
  size_t at = 0;
  const glimm::JpegByteReader read = [&](uint8_t* buffer, size_t room, glimm::String*) {
    const size_t count = std::min({room, piece, size - at});
    std::copy_n(data + at, count, buffer);
    at += count;
    return std::optional<size_t>(count);
  };
  glimm::Bitmap picture;
  glimm::JpegDecodeResult result;
  glimm::String why;
  const bool accepted = mode == 0
                            ? glimm::DecodeJpeg(glimm::ByteView(data, size), options, picture, result, &why)
                            : glimm::DecodeJpeg(read, options, picture, result, &why);
  if (!accepted) {
    FUZZ_CHECK(picture.Empty());
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(!tooLarge);
  FUZZ_CHECK(result.scaleEighths >= 1 && result.scaleEighths <= eighths);
  FUZZ_CHECK(!(result.cmyk && result.grey));
  const Size decoded{JpegScaledSide(result.stored.width, result.scaleEighths),
                     JpegScaledSide(result.stored.height, result.scaleEighths)};
  if (mode == 2 && !result.cmyk && !(decoded == asked)) {
    FUZZ_CHECK(picture.Width() == asked.width && picture.Height() == asked.height);
    FUZZ_CHECK(picture.Format() == glimm::PixelFormat::Bits32);
  } else {
    FUZZ_CHECK(picture.Width() == decoded.width && picture.Height() == decoded.height);
    FUZZ_CHECK(picture.Width() >= asked.width && picture.Height() >= asked.height);
    FUZZ_CHECK(picture.Format() == (result.cmyk ? glimm::PixelFormat::Bits32 : glimm::PixelFormat::Bits24));
  }
  (void)Checksum(picture);
  return 0;
}
