#pragma once

// The grey rows with AVX2, thirty-two pixels at a time. Only for processors that have it (the
// caller asks first); built with AVX2 enabled for this file alone, so nothing else of the program
// uses instructions an older processor lacks.

#include <cstdint>

namespace glimm {

// Whether this build holds the AVX2 code (x86 with a compiler that offers it).
bool GreyRowsAvx2Built();

// Each converts the leading whole blocks of the row and returns how many pixels it did; the
// caller does the rest. 0 where the build has no AVX2 code.
int GreyRow24Avx2(const uint8_t* source, uint8_t* grey, int width);
int GreyRow32Avx2(const uint8_t* source, uint8_t* grey, int width);

}  // namespace glimm
