#pragma once

// Builds matrix/TRC ICC profiles (version 2.1, display class, RGB data, XYZ connection space) from
// primaries, a white point and a tone curve: the colour space of a PNG's gAMA/cHRM chunks, of a
// JPEG that Exif marks as Adobe RGB, and the program's own sRGB. The colorants are adapted to the
// connection space's D50 white with the Bradford transform, and a 'chad' tag records that matrix.

#include <cstdint>
#include <vector>

#include "core/text.h"

namespace glimm {

struct Chromaticity {
  double x = 0, y = 0;
};

struct RgbPrimaries {
  Chromaticity red, green, blue, white;
};

// How the stored numbers relate to light.
struct ToneCurve {
  enum class Kind { Gamma, Srgb };
  Kind kind = Kind::Gamma;
  double gamma = 2.2;  // Gamma: linear = stored^gamma (a PNG gAMA of 45455 gives 1 / 0.45455)
};

RgbPrimaries SrgbPrimaries();      // IEC 61966-2-1, D65
RgbPrimaries AdobeRgbPrimaries();  // Adobe RGB (1998), D65

// Whether the primaries make a profile: x and y of each within 0..1 with y above 0, the three
// primaries not on one line, the white inside their triangle (a mix of all three), and the
// adapted colorants within what a profile can store.
bool PrimariesUsable(const RgbPrimaries& primaries);

// The profile's bytes; empty when !PrimariesUsable(primaries). A gamma outside what the profile
// can store (u8Fixed8: 1/256 to 255 + 255/256) is clamped to that range, a gamma that is not a
// number taken as 1.
std::vector<uint8_t> BuildRgbProfile(const RgbPrimaries& primaries, const ToneCurve& curve,
                                     const String& description);

// The program's sRGB ("sRGB IEC61966-2.1", sRGB primaries and curve) and Adobe RGB (gamma
// 563/256) profiles, built once.
const std::vector<uint8_t>& SrgbProfileBytes();
const std::vector<uint8_t>& AdobeRgbProfileBytes();

}  // namespace glimm
