#pragma once

// Grey levels of one row of 24- or 32-bit pixels: (blue + green + red) / 3 per pixel, rounded
// down, one byte per pixel. SSE2 does sixteen pixels at a time where the compiler offers it (both
// Windows builds); SSSE3 sixteen with byte shuffles, and AVX2 thirty-two, where the processor has
// them (asked once, at the first row).

#include <cstdint>
#include <vector>

namespace glimm {

void GreyRow24(const uint8_t* source, uint8_t* grey, int width);
void GreyRow32(const uint8_t* source, uint8_t* grey, int width);  // the fourth byte is ignored

// The ways of doing a row; each gives the same bytes for every pixel.
enum class GreyKernel { Plain, Sse2, Ssse3, Avx2 };
// The kernels this build and this processor can run, Plain first; GreyRow24 and GreyRow32 use
// the last one.
const std::vector<GreyKernel>& AvailableGreyKernels();
void GreyRow24With(GreyKernel kernel, const uint8_t* source, uint8_t* grey, int width);
void GreyRow32With(GreyKernel kernel, const uint8_t* source, uint8_t* grey, int width);

}  // namespace glimm
