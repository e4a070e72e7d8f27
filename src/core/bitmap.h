#pragma once

// The core's picture store: what a DIB holds. Rows are stored bottom-up and padded to 32 bits,
// exactly as GDI expects them, so the Win32 layer hands the pixels to GDI without converting.
// On Windows the pixel memory is a DIB section (see SetPixelStoreFactory), so drawing text into
// the picture and copying pieces of it to the screen never copy the whole picture.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixel_format.h"

namespace glimm {

// One palette entry, laid out as a Win32 RGBQUAD.
struct PaletteEntry {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Memory that holds a bitmap's rows. The default keeps them in ordinary memory; the Win32 layer
// installs a factory that puts them into a DIB section.
class PixelStore {
 public:
  virtual ~PixelStore() = default;
  virtual uint8_t* Data() = 0;
  // Called whenever the bitmap's palette changes (a DIB section keeps its own colour table).
  virtual void PaletteChanged(const std::vector<PaletteEntry>& palette) {}
  // HBITMAP of a DIB section on Windows; null elsewhere.
  virtual void* NativeHandle() { return nullptr; }
};

struct PixelStoreRequest {
  int width;
  int height;
  int bitCount;  // 1, 4, 8, 16, 24 or 32
  bool rgb555;   // 16-bit rows hold 5-5-5 pixels (else 5-6-5)
  size_t bytes;  // stride * height
  const std::vector<PaletteEntry>* palette;
};
using PixelStoreFactory = std::unique_ptr<PixelStore> (*)(const PixelStoreRequest& request);

// Installs the factory for every bitmap created afterwards (null restores the default).
void SetPixelStoreFactory(PixelStoreFactory factory);

// Largest number of pixel bytes one bitmap may hold. Checked before anything is allocated, so a
// header that claims 100000 x 100000 pixels is refused instead of exhausting the address space
// (the 32-bit build has far less of it than the 64-bit one).
size_t MaxBitmapBytes();

class Bitmap {
 public:
  Bitmap();
  ~Bitmap();
  Bitmap(const Bitmap& other);             // deep copy
  Bitmap& operator=(const Bitmap& other);  // deep copy
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;

  // Allocates a zero-filled bitmap. Returns false (and leaves the bitmap empty) when the size is
  // negative, overflows, exceeds MaxBitmapBytes() or the memory cannot be obtained. Palettised
  // formats start with a palette of 2^bits black entries.
  bool Create(int width, int height, PixelFormat format);
  // Releases the pixels and palette: an empty bitmap of 0 x 0 in the Device format.
  void Clear();

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  int StorageBits() const { return FormatStorageBits(format_); }
  int Stride() const { return stride_; }
  static int StrideFor(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

  // Row `row` counted from the top of the picture (row 0 is stored last in memory).
  uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  // Start of the pixel memory: the bottom row, as a DIB holds it.
  uint8_t* Bits();
  const uint8_t* Bits() const;
  size_t ByteSize() const { return static_cast<size_t>(stride_) * static_cast<size_t>(height_); }

  const std::vector<PaletteEntry>& Palette() const { return palette_; }
  void SetPalette(std::vector<PaletteEntry> palette);
  bool HasPalette() const { return !palette_.empty(); }

  // 32-bit pixels carry meaningful straight (not premultiplied) alpha.
  bool AlphaMeaningful() const { return alpha_; }
  void SetAlphaMeaningful(bool on) { alpha_ = on; }
  // The transparent colour (0x00BBGGRR) is left out when the bitmap is drawn.
  bool Transparent() const { return transparent_; }
  uint32_t TransparentColor() const { return transparentColor_; }
  void SetTransparent(bool on, uint32_t color) {
    transparent_ = on;
    transparentColor_ = color;
  }

  // The colour of one pixel as 0xAARRGGBB (alpha 255 unless the bitmap has meaningful alpha).
  uint32_t PixelArgb(int x, int y) const;

  // The DIB section's HBITMAP on Windows, null elsewhere.
  void* NativeHandle() const;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Device;
  int stride_ = 0;
  std::vector<PaletteEntry> palette_;
  bool alpha_ = false;
  bool transparent_ = false;
  uint32_t transparentColor_ = 0;
  std::unique_ptr<PixelStore> store_;
};

// Standard 5-6-5 / 5-5-5 / palette / 24 / 32 pixel reading, for canvases and converters.
uint32_t ReadPixelArgb(const Bitmap& bmp, const uint8_t* row, int x);

}  // namespace glimm
