#pragma once

// The start tones: a grey level per pixel and a 256-entry palette that colours the levels.

#include <array>
#include <cstdint>

#include "core/bitmap.h"

namespace glimm {

// Tone codes: 0 gray, 1 sepia, 2 blue, 3 green; any other value is gray.
enum ToneKind { kToneGray = 0, kToneSepia = 1, kToneBlue = 2, kToneGreen = 3 };

// The plain average of the three channels, remainder dropped.
inline uint8_t GreyLevel(unsigned blue, unsigned green, unsigned red) {
  return static_cast<uint8_t>((blue + green + red) / 3u);
}

// The tone colour of grey level g: the full level in one or three channels, 90% and 78% (rounded
// down) in the others.
PaletteEntry ToneColor(int kind, uint8_t g);

using TonePaletteTable = std::array<PaletteEntry, 256>;
TonePaletteTable TonePalette(int kind);

// The toned copy (palettised, as ToneConvert makes it) as 32-bit pixels (blue, green, red, 0):
// what copying it to a true-colour screen shows, so that the copy moves rows instead of looking
// up every pixel's colour. False when the wider bitmap cannot be made or the copy has no palette.
bool WidenTonedCopy(const Bitmap& toned, Bitmap& wide);

}  // namespace glimm
