/*
 * Keeps a picture's rows in a pixel store and reads single pixels back in each storage format.
 * Create works out the padded row size, checks the limits and takes a store from the installed
 * factory or, without one, from the heap. Copying goes through Create, while moving hands the
 * store itself over. ScanLine turns a row counted from the top into its place in the bottom-up
 * memory, and ReadPixelArgb decodes a pixel of that row.
 */
#include "core/bitmap.h"

#include <cstring>
#include <limits>
#include <new>

namespace glimm {

namespace {

class HeapPixelStore : public PixelStore {
 public:
  // The trailing () zero-fills the memory. A failed allocation gives null, which Ok reports,
  // instead of an exception, and an empty picture still gets one byte.
  explicit HeapPixelStore(size_t bytes) : data_(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]()) {}
  uint8_t* Data() override { return data_.get(); }
  bool Ok() const { return data_ != nullptr; }

 private:
  std::unique_ptr<uint8_t[]> data_;
};

PixelStoreFactory g_factory = nullptr;

std::unique_ptr<PixelStore> DefaultStore(const PixelStoreRequest& req) {
  auto store = std::make_unique<HeapPixelStore>(req.bytes);
  if (!store->Ok()) return nullptr;
  return store;
}

}  // namespace

void SetPixelStoreFactory(PixelStoreFactory factory) { g_factory = factory; }

size_t MaxBitmapBytes() {
  if constexpr (sizeof(void*) >= 8) {
    return size_t{2} << 30;  // 2 GiB: a 20000 x 20000 picture at 32 bits still fits
  } else {
    return size_t{384} << 20;  // 384 MiB of the 32-bit build's 2 GiB address space
  }
}

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;

Bitmap::Bitmap(const Bitmap& other) { *this = other; }

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  Clear();
  // Create clears the flags, so they are copied after it. If it fails, the copy has no pixels but
  // still takes the flags.
  if (other.store_ && Create(other.width_, other.height_, other.format_)) {
    std::memcpy(Bits(), other.Bits(), other.ByteSize());
    // Goes through SetPalette so that the new store hears of the colours too.
    SetPalette(other.palette_);
  }
  alpha_ = other.alpha_;
  transparent_ = other.transparent_;
  transparentColor_ = other.transparentColor_;
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  format_ = other.format_;
  stride_ = other.stride_;
  palette_ = std::move(other.palette_);
  alpha_ = other.alpha_;
  transparent_ = other.transparent_;
  transparentColor_ = other.transparentColor_;
  // Frees the pixels this bitmap held before; the source is left without a store, so its size is
  // zeroed to match.
  store_ = std::move(other.store_);
  other.width_ = other.height_ = other.stride_ = 0;
  other.format_ = PixelFormat::Device;
  other.palette_.clear();
  return *this;
}

bool Bitmap::Create(int width, int height, PixelFormat format) {
  Clear();
  int bits = FormatStorageBits(format);
  if (width < 0 || height < 0 || bits == 0) return false;
  // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
  // bytes. The 64-bit type keeps a huge width from overflowing.
  unsigned long long stride = ((static_cast<unsigned long long>(width) * bits + 31) / 32) * 4;
  unsigned long long bytes = stride * static_cast<unsigned long long>(height);
  if (stride > static_cast<unsigned long long>(std::numeric_limits<int>::max()) || bytes > MaxBitmapBytes())
    return false;
  // Built before the store because the request carries a pointer to it.
  std::vector<PaletteEntry> palette;
  if (bits <= 8) palette.assign(size_t{1} << bits, PaletteEntry{});
  PixelStoreRequest req{width,   height, bits, format == PixelFormat::Bits15, static_cast<size_t>(bytes),
                        &palette};
  std::unique_ptr<PixelStore> store = g_factory ? g_factory(req) : DefaultStore(req);
  // The members are set only after this point, so a failure leaves the empty state that Clear
  // made.
  if (!store || !store->Data()) return false;
  store_ = std::move(store);
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = static_cast<int>(stride);
  palette_ = std::move(palette);
  return true;
}

void Bitmap::Clear() {
  store_.reset();
  width_ = height_ = stride_ = 0;
  format_ = PixelFormat::Device;
  palette_.clear();
  alpha_ = false;
  transparent_ = false;
  transparentColor_ = 0;
}

uint8_t* Bitmap::Bits() { return store_ ? store_->Data() : nullptr; }
const uint8_t* Bitmap::Bits() const { return store_ ? store_->Data() : nullptr; }

uint8_t* Bitmap::ScanLine(int row) {
  // With 3 rows of 16 bytes, row 0 starts at byte 32 and row 2 at byte 0. The row is not checked:
  // it must lie in 0 .. height - 1 and the bitmap must have pixels.
  return Bits() + static_cast<size_t>(height_ - 1 - row) * static_cast<size_t>(stride_);
}

const uint8_t* Bitmap::ScanLine(int row) const {
  return Bits() + static_cast<size_t>(height_ - 1 - row) * static_cast<size_t>(stride_);
}

void Bitmap::SetPalette(std::vector<PaletteEntry> palette) {
  palette_ = std::move(palette);
  if (store_) store_->PaletteChanged(palette_);
}

void* Bitmap::NativeHandle() const { return store_ ? store_->NativeHandle() : nullptr; }

uint32_t ReadPixelArgb(const Bitmap& bmp, const uint8_t* row, int x) {
  auto fromPalette = [&](unsigned index) -> uint32_t {
    const auto& pal = bmp.Palette();
    // An index past a short palette reads as opaque black.
    if (index >= pal.size()) return 0xFF000000u;
    const PaletteEntry& e = pal[index];
    return 0xFF000000u | (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
  };
  switch (bmp.Format()) {
    case PixelFormat::Bits1:
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1);
    case PixelFormat::Bits4:
      // Even pixels sit in the high half of the byte, odd ones in the low half.
      return fromPalette((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
    case PixelFormat::Bits8:
      return fromPalette(row[x]);
    case PixelFormat::Bits15: {
      unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      // Repeating the top bits in the low ones spreads 0 .. 31 over 0 .. 255: 31 becomes 248 | 7 =
      // 255, and 16 becomes 128 | 4 = 132.
      return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
             ((b << 3) | (b >> 2));
    }
    case PixelFormat::Bits16: {
      unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      // Green has 6 bits here, so it is widened by 2: 63 becomes 252 | 3 = 255.
      return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
             ((b << 3) | (b >> 2));
    }
    case PixelFormat::Bits24: {
      const uint8_t* p = row + 3 * x;
      return 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    case PixelFormat::Bits32: {
      const uint8_t* p = row + 4 * x;
      // Without the flag the fourth byte is ignored; otherwise a bitmap whose fourth bytes are
      // still zero would read as fully transparent.
      uint32_t a = bmp.AlphaMeaningful() ? p[3] : 255;
      return (a << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    default:
      return 0xFF000000u;
  }
}

uint32_t Bitmap::PixelArgb(int x, int y) const { return ReadPixelArgb(*this, ScanLine(y), x); }

}  // namespace glimm
