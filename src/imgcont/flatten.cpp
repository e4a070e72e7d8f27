/*
 * Blends a picture onto black and then clears its transparency marks. Meaningful alpha is
 * multiplied in, a colour key in a palettised picture changes the palette, and a key in other
 * formats overwrites the matching pixels. Pictures with neither are left untouched.
 */
#include "imgcont/flatten.h"

#include <cstring>
#include <vector>

namespace glimm {

namespace {

// Drops alpha and swaps red and blue to match the key's byte order: 0xFFFF8000 becomes 0x0080FF.
uint32_t ColorRefOf(uint32_t argb) { return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16); }

void FlattenAlpha(Bitmap& picture, bool keyed, uint32_t key) {
  for (int y = 0; y < picture.Height(); ++y) {
    uint8_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, p += 4) {
      const uint32_t b = p[0], g = p[1], r = p[2];
      uint32_t a = p[3];
      // A keyed pixel turns black whatever alpha it stores.
      if (keyed && (r | (g << 8) | (b << 16)) == key) a = 0;
      // Black adds nothing, so scaling by alpha is the whole blend. Adding 127 rounds to nearest:
      // 201 at alpha 128 gives 101, where plain division gives 100.
      p[0] = static_cast<uint8_t>((b * a + 127) / 255);
      p[1] = static_cast<uint8_t>((g * a + 127) / 255);
      p[2] = static_cast<uint8_t>((r * a + 127) / 255);
      p[3] = 255;
    }
  }
  picture.SetAlphaMeaningful(false);
}

void BlackenPaletteKey(Bitmap& picture, uint32_t key) {
  std::vector<PaletteEntry> palette = picture.Palette();
  for (PaletteEntry& entry : palette) {
    const uint32_t colour = uint32_t{entry.red} | (uint32_t{entry.green} << 8) | (uint32_t{entry.blue} << 16);
    // Blackens all pixels using this entry without touching their indices; duplicate entries of
    // the key colour change too.
    if (colour == key) entry = PaletteEntry{0, 0, 0, 0};
  }
  picture.SetPalette(std::move(palette));
}

void BlackenPixelKey(Bitmap& picture, uint32_t key) {
  const int bytes = FormatStorageBits(picture.Format()) / 8;
  for (int y = 0; y < picture.Height(); ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x)
      if (ColorRefOf(ReadPixelArgb(picture, row, x)) == key)
        std::memset(row + x * bytes, 0, static_cast<size_t>(bytes));
  }
}

}  // namespace

void FlattenOntoBlack(Bitmap& picture) {
  if (picture.Empty() || picture.Bits() == nullptr) return;
  const bool keyed = picture.Transparent();
  // The top byte is dropped because the colours compared with the key have only three channels.
  const uint32_t key = picture.TransparentColor() & 0xFFFFFF;
  const bool alpha = picture.Format() == PixelFormat::Bits32 && picture.AlphaMeaningful();
  if (!alpha && !keyed) return;
  if (alpha) {
    FlattenAlpha(picture, keyed, key);
  } else if (FormatStorageBits(picture.Format()) <= 8) {
    BlackenPaletteKey(picture, key);
  } else {
    BlackenPixelKey(picture, key);
  }
  // Comes last, once the key has been applied; a second call then finds nothing to do.
  picture.SetTransparent(false, 0);
}

}  // namespace glimm
