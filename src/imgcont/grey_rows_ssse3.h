#pragma once

// The grey rows with SSSE3 byte shuffles, sixteen pixels at a time: for processors that have
// SSSE3 but not AVX2 (the caller asks first). Built with SSSE3 enabled for this file alone.

#include <cstdint>

namespace glimm {

// Whether this build holds the SSSE3 code (x86 with a compiler that offers it).
bool GreyRowsSsse3Built();

// Each converts the leading whole blocks of the row and returns how many pixels it did; the
// caller does the rest. 0 where the build has no SSSE3 code.
int GreyRow24Ssse3(const uint8_t* source, uint8_t* grey, int width);
int GreyRow32Ssse3(const uint8_t* source, uint8_t* grey, int width);

}  // namespace glimm
