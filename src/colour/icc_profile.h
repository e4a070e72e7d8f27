#pragma once

// Reading ICC colour profiles: the bytes a picture file embeds, or a display's profile file. The
// bytes come from outside the program, so every size, offset and count is checked against them;
// damaged bytes give a reason, never a read past the end.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/text.h"

namespace glimm {

using ProfileBytes = std::span<const uint8_t>;

// The colour space of the data a profile describes (header field "data colour space").
enum class ProfileColourSpace { Rgb, Grey, Cmyk, Other };

struct XyzValue {
  double x = 0, y = 0, z = 0;
};

struct IccProfileFacts {
  ProfileColourSpace space = ProfileColourSpace::Other;
  uint32_t deviceClass = 0;  // 'mntr', 'scnr', 'prtr', 'spac', ... as a big-endian four-character code
  int majorVersion = 0;      // 2 or 4
  String description;        // the 'desc' tag (v2 text description or v4 multi-localised text,
                             // English preferred); empty when the profile has none
  // Matrix/TRC profiles: the colorants (rXYZ, gXYZ, bXYZ, D50-adapted) and white point, set when
  // all three colorants are present and readable.
  std::optional<XyzValue> red, green, blue, white;
  // Whether the profile describes sRGB: colorants within 0.003 of sRGB's D50-adapted colorants and
  // each tone curve (rTRC, gTRC, bTRC) within 1/255 of the sRGB curve at every 8-bit level. A
  // picture in such a profile on an sRGB display needs no conversion.
  bool isSrgb = false;
};

// Checks the header (declared size not above the bytes, at least 128 bytes, "acsp" signature), the
// tag table (count and every tag's offset and size inside the declared size) and reads the facts
// above. Empty, with the reason in *why ("profile cut: declares 3144 bytes, 1200 present"), when
// the bytes are not a usable profile.
std::optional<IccProfileFacts> ReadIccProfile(ProfileBytes bytes, String* why);

}  // namespace glimm
