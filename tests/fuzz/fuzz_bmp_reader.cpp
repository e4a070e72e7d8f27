// The in-memory BMP reader over arbitrary bytes: no read
// outside the input or write outside the bitmap; a refused file leaves the bitmap empty; an
// accepted one has the size its header claims, fits the bitmap cap, and survives writing it out
// and reading it back pixel for pixel.

#include <cstring>
#include <vector>

#include "core/bitmap.h"
#include "core/bmp_reader.h"
#include "core/bmp_writer.h"
#include "fuzz_support.h"
#include "imgcont/picture_header.h"

namespace {

using glimm::Bitmap;
using glimm::PixelFormat;

// Touches every pixel byte, so that a bitmap smaller than it claims shows under AddressSanitizer.
unsigned Checksum(const Bitmap& bmp) {
  unsigned sum = 0;
  const uint8_t* bits = bmp.Bits();
  for (size_t i = 0; i < bmp.ByteSize(); ++i) sum += bits[i];
  return sum;
}

void CheckAccepted(const std::vector<uint8_t>& bytes, const Bitmap& bmp) {
  FUZZ_CHECK(!bmp.Empty());
  FUZZ_CHECK(bmp.ByteSize() <= glimm::MaxBitmapBytes());
  const auto claimed = glimm::ReadClaimedSize(glimm::ByteView(bytes.data(), bytes.size()));
  FUZZ_CHECK(claimed && claimed->width == static_cast<uint32_t>(bmp.Width()) &&
             claimed->height == static_cast<uint32_t>(bmp.Height()));
  const int bits = bmp.StorageBits();
  FUZZ_CHECK(bits > 0);
  FUZZ_CHECK(static_cast<int64_t>(bmp.Stride()) * 8 >= int64_t{bmp.Width()} * bits);
  FUZZ_CHECK(bmp.Stride() % 4 == 0);
  if (bits <= 8) FUZZ_CHECK(bmp.Palette().size() <= (size_t{1} << bits));
  (void)Checksum(bmp);

  const PixelFormat f = bmp.Format();
  if (f != PixelFormat::Bits1 && f != PixelFormat::Bits4 && f != PixelFormat::Bits8 &&
      f != PixelFormat::Bits24 && f != PixelFormat::Bits32)
    return;
  const std::vector<uint8_t> written = glimm::EncodeBmp(bmp);
  Bitmap back;
  FUZZ_CHECK(glimm::ReadBmpBytes(written, back));
  FUZZ_CHECK(back.Width() == bmp.Width() && back.Height() == bmp.Height() && back.Format() == f);
  FUZZ_CHECK(back.Stride() == bmp.Stride());
  FUZZ_CHECK(std::memcmp(back.Bits(), bmp.Bits(), bmp.ByteSize()) == 0);
  if (bits <= 8) FUZZ_CHECK(back.Palette() == bmp.Palette());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  Bitmap core;
  if (glimm::ReadBmpBytes(bytes, core))
    CheckAccepted(bytes, core);
  else
    FUZZ_CHECK(core.Empty());
  return 0;
}
