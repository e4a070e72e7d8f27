#pragma once

// What a picture file says about the meaning of its colour numbers, read from the bytes alone:
// an embedded ICC profile (JPEG APP2 "ICC_PROFILE" chunks, WebP ICCP chunk), a PNG's sRGB,
// gAMA and cHRM chunks, and the Exif mark of Adobe RGB in a JPEG without a profile. A PNG's iCCP
// profile is compressed; the decoder hands it out (its colour contexts) and the file reader only
// notes that it is there. Every length, offset and count is checked against the bytes.

#include <cstdint>
#include <optional>
#include <vector>

#include "imgcont/profile_builder.h"
#include "core/text.h"
#include "imgcont/picture_header.h"

namespace glimm {

struct FileColourTag {
  enum class Kind {
    None,          // nothing said: the numbers are sRGB
    Profile,       // `profile` holds the embedded ICC bytes
    Srgb,          // PNG sRGB chunk
    GammaChroma,   // PNG gAMA and/or cHRM (the other taken from sRGB)
    AdobeRgbExif,  // JPEG: Exif ColorSpace 0xFFFF (uncalibrated) with interoperability index "R03"
  };
  Kind kind = Kind::None;
  std::vector<uint8_t> profile;
  ToneCurve curve;              // GammaChroma; sRGB's for the other kinds
  RgbPrimaries primaries;       // GammaChroma; sRGB's for the other kinds
  bool pngIccpPresent = false;  // PNG: an iCCP chunk is there (the decoder reads it)
  // Why a profile the file carries could not be taken ("ICC chunk 2 of 3 missing", or the reason
  // ReadIccProfile gives for the joined bytes); the kind then falls back to what else the file
  // says. For a PNG without sRGB chunk, also why a gAMA or cHRM chunk was ignored ("gAMA of 0
  // ignored").
  String problem;
};

// JPEG: the APP2 chunks "ICC_PROFILE\0", seq, count, joined in sequence order (all before the
// first scan; a missing, repeated or out-of-range chunk makes the profile unusable); without them
// the Exif Adobe RGB mark. Here and in a WebP, the profile is only taken when ReadIccProfile
// reads it.
FileColourTag ReadJpegColourTag(ByteView jpeg);
// PNG: sRGB, gAMA and cHRM chunks before the first IDAT; notes iCCP. With sRGB present gAMA and
// cHRM are ignored; gAMA alone keeps sRGB primaries; cHRM alone keeps the sRGB curve.
FileColourTag ReadPngColourTag(ByteView png);
// WebP (RIFF "WEBP", extended format): the ICCP chunk.
FileColourTag ReadWebpColourTag(ByteView webp);
// Whichever of the three containers the bytes begin as; Kind::None for any other file.
FileColourTag ReadFileColourTag(ByteView file);

}  // namespace glimm
