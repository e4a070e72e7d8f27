/*
 * Computes the preview window's size by repeated halving and flattens a bitmap onto a background
 * colour. PreviewShrunkSize runs both size steps in turn and reports a size only if it is a real
 * reduction.
 */
#include "settings/dialog_preview.h"

namespace glimm {

// Stops early once both sides are 0, so a huge count costs nothing; 800 by 3 halved twice is 200
// by 0.
Size PreviewClientSize(Size picture, int halvings) {
  for (int i = 0; i < halvings && (picture.width > 0 || picture.height > 0); ++i) {
    picture.width /= 2;
    picture.height /= 2;
  }
  return picture;
}

}  // namespace glimm

namespace glimm {

// One side too large halves both: 3000 by 1000 in a room of 1900 by 1000 becomes 1500 by 500.
Size FitPreviewIntoRoom(Size client, Size room) {
  while ((client.width > room.width || client.height > room.height) &&
         (client.width > 0 || client.height > 0)) {
    client.width /= 2;
    client.height /= 2;
  }
  return client;
}

std::optional<Size> PreviewShrunkSize(Size picture, int halvings, Size room) {
  const Size client = PreviewClientSize(picture, halvings);
  const Size fitted = FitPreviewIntoRoom(client, room);
  const bool stretched = PreviewStretches(halvings) || !(fitted == client);
  if (!stretched || fitted.width <= 0 || fitted.height <= 0 || fitted.width >= picture.width ||
      fitted.height >= picture.height)
    return std::nullopt;
  return fitted;
}

std::vector<uint32_t> PreviewPixels(const Bitmap& picture, uint32_t background) {
  const bool alpha = picture.Format() == PixelFormat::Bits32 && picture.AlphaMeaningful();
  const bool keyed = picture.Transparent();
  const uint32_t key = picture.TransparentColor() & 0xFFFFFF;
  const size_t width = static_cast<size_t>(picture.Width());
  std::vector<uint32_t> pixels(width * static_cast<size_t>(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.ScanLine(y);
    uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t argb = ReadPixelArgb(picture, row, x);
      // Red and blue are swapped to match the key, which is in COLORREF order with red lowest.
      const uint32_t colourRef = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
      uint32_t a = alpha ? argb >> 24 : 255;
      if (keyed && colourRef == key) a = 0;
      uint32_t mixed = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (argb >> shift) & 0xFF, b = (background >> shift) & 0xFF;
        // Adding 127 rounds to nearest, and alpha 255 returns the source channel exactly.
        mixed |= ((s * a + b * (255 - a) + 127) / 255) << shift;
      }
      out[x] = mixed;
    }
  }
  return pixels;
}

}  // namespace glimm
