#pragma once

// Row conversions for decoded pixels that a bitmap cannot hold as they come.

#include <cstdint>
#include <vector>

#include "core/bitmap.h"

namespace glimm {

// Two-bit indices (four to a byte, first pixel in the high bits) as four-bit indices.
void ExpandTwoBitRow(const uint8_t* source, uint8_t* target, int width);

// Eight-bit grey levels as blue, green, red triples.
void GreyToBgrRow(const uint8_t* source, uint8_t* target, int width);

// Blue, green, red, alpha quads as blue, green, red triples.
void BgraToBgrRow(const uint8_t* source, uint8_t* target, int width);

// 16-bit little-endian red, green, blue (and alpha) samples as 8-bit blue, green, red (alpha):
// the high byte of each sample.
void Rgb48ToBgrRow(const uint8_t* source, uint8_t* target, int width);
void Rgba64ToBgraRow(const uint8_t* source, uint8_t* target, int width);
void Rgba64ToBgrRow(const uint8_t* source, uint8_t* target, int width);
void Grey16ToBgrRow(const uint8_t* source, uint8_t* target, int width);

// A grey ramp of 2^bits levels from black to white.
std::vector<PaletteEntry> GreyRamp(int bits);

}  // namespace glimm
