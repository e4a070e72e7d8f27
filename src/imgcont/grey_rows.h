#pragma once

// Grey levels of one row of 24- or 32-bit pixels: (blue + green + red) / 3 per pixel, rounded
// down, one byte per pixel. SSE2 does sixteen pixels at a time where the compiler offers it.

#include <cstdint>

namespace glimm {

void GreyRow24(const uint8_t* source, uint8_t* grey, int width);
void GreyRow32(const uint8_t* source, uint8_t* grey, int width);  // the fourth byte is ignored

}  // namespace glimm
