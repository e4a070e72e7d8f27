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

// A tone curve as a profile stores it ('curv': identity, one gamma or a table; 'para': function
// types 0 to 4). Evaluate maps a stored value in 0..1 (clamped) to linear light.
struct IccToneCurve {
  enum class Kind { Identity, Gamma, Table, Parametric };
  Kind kind = Kind::Identity;
  double gamma = 1;             // Gamma (u8Fixed8)
  std::vector<uint16_t> table;  // Table: at least two entries, evenly spread over 0..1
  int function = 0;             // Parametric: the function type, 0 to 4
  double params[7] = {};        // Parametric: g, a, b, c, d, e, f (as many as the type has)

  double Evaluate(double stored) const;
};

struct IccProfileFacts {
  ProfileColourSpace space = ProfileColourSpace::Other;
  uint32_t deviceClass = 0;  // 'mntr', 'scnr', 'prtr', 'spac', ... as a big-endian four-character code
  int majorVersion = 0;      // 2 or 4
  String description;        // the 'desc' tag (v2 text description or v4 multi-localised text,
                             // English preferred); empty when the profile has none
  // Matrix/TRC profiles: the colorants (rXYZ, gXYZ, bXYZ, D50-adapted), set when all three are
  // present and readable; the white point ('wtpt') whenever that tag is readable, whatever the
  // colour space.
  std::optional<XyzValue> red, green, blue, white;
  // rTRC, gTRC and bTRC, each set when present and readable.
  std::optional<IccToneCurve> redCurve, greenCurve, blueCurve;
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
