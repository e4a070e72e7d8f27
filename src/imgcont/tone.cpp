#include "imgcont/tone.h"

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

}  // namespace glimm
