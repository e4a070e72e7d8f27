#include "imgcont/tone.h"

#include <array>
#include <utility>
#include <vector>

#include "core/tick_gate.h"

namespace glimm {

PaletteEntry ToneColor(int kind, uint8_t g) {
  uint8_t ninety = static_cast<uint8_t>((9 * g) / 10);
  uint8_t seventyEight = static_cast<uint8_t>((78 * g) / 100);
  PaletteEntry e;  // blue, green, red, 0
  switch (kind) {
    case kToneSepia:
      e = {seventyEight, ninety, g, 0};
      break;
    case kToneBlue:
      e = {g, ninety, seventyEight, 0};
      break;
    case kToneGreen:
      e = {seventyEight, g, ninety, 0};
      break;
    default:
      e = {g, g, g, 0};
      break;
  }
  return e;
}

TonePaletteTable TonePalette(int kind) {
  TonePaletteTable table;
  for (int g = 0; g < 256; ++g) table[g] = ToneColor(kind, static_cast<uint8_t>(g));
  return table;
}

bool WidenTonedCopy(const Bitmap& toned, Bitmap& wide) {
  if (toned.Empty() || !toned.HasPalette()) return false;
  Bitmap target;
  if (!target.Create(toned.Width(), toned.Height(), PixelFormat::Bits32)) return false;
  // Each index through a table of whole pixels: one load and one store per pixel.
  std::array<uint32_t, 256> colors{};
  const std::vector<PaletteEntry>& palette = toned.Palette();
  for (size_t i = 0; i < palette.size() && i < colors.size(); ++i)
    colors[i] = uint32_t{palette[i].blue} | uint32_t{palette[i].green} << 8 | uint32_t{palette[i].red} << 16;
  const bool eightBit = toned.Format() == PixelFormat::Bits8;
  for (int y = 0; y < toned.Height(); ++y) {
    // Made on the show's worker, into 28 MB of fresh memory for a 4K picture: it gives way to the
    // show's ticks every 64 rows.
    if (y % 64 == 0) GiveWayToTicks();
    const uint8_t* src = toned.ScanLine(y);
    uint32_t* dst = reinterpret_cast<uint32_t*>(target.ScanLine(y));
    if (eightBit) {
      for (int x = 0; x < toned.Width(); ++x) dst[x] = colors[src[x]];
    } else {
      for (int x = 0; x < toned.Width(); ++x) dst[x] = ReadPixelArgb(toned, src, x) & 0xFFFFFFu;
    }
  }
  wide = std::move(target);
  return true;
}

}  // namespace glimm
