#pragma once

// A bitmap's pixel formats and their bit counts, in one table: how many bits a pixel takes in the
// rows (what a DIB header's bit count says) and how many of them carry colour (what the overlay
// and the loader report as a picture's depth). The two differ only for the 5-5-5 format.

namespace glimm {

// Pixel formats of a bitmap. Bits15 is stored in 16 bits (5-5-5), Bits16 is 5-6-5.
enum class PixelFormat { Device, Bits1, Bits4, Bits8, Bits15, Bits16, Bits24, Bits32, Custom };

// Bits a pixel takes in the rows: 1, 4, 8, 16 (for 15 and 16), 24, 32; 0 for Device and Custom.
int FormatStorageBits(PixelFormat format);
// Bits of colour a pixel holds: 1, 4, 8, 15, 16, 24, 32; 0 for Device and Custom.
int FormatColorBits(PixelFormat format);
// The format whose rows hold pixels of this many bits (16 gives 5-6-5); Device for any other count.
PixelFormat FormatFromStorageBits(int bitCount);

}  // namespace glimm
