#pragma once

// The platform's colour engine: transforms between two ICC profiles. On Windows that is the colour
// management module's ICM functions (the Windows colour system; LittleCMS under Wine). The
// portable build has none, so pictures keep their numbers there.
//
// A transform is used on the thread that made it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imgcont/icc_profile.h"
#include "core/text.h"

namespace glimm {

// How the numbers going in are laid out; the output is always B, G, R bytes.
enum class ColourInput {
  Bgr,   // B, G, R bytes (a DIB's 24-bit pixel)
  Cmyk,  // C, M, Y, K bytes (0 no ink)
  Grey,  // one byte
};

class ColourTransform {
 public:
  virtual ~ColourTransform() = default;
  // Translates `count` pixels from `in` into B, G, R triplets at `out` (which may alias a BGR input).
  virtual bool Translate(const uint8_t* in, uint8_t* out, size_t count) = 0;
};

class ColourEngine {
 public:
  virtual ~ColourEngine() = default;
  // A transform from numbers in the `from` profile (laid out as `input`) to the `to` profile
  // (RGB), perceptual intent. Null, with the engine's reason in *why, when the profiles cannot be
  // opened or joined.
  virtual std::unique_ptr<ColourTransform> Open(ProfileBytes from, ProfileBytes to, ColourInput input,
                                                String* why) = 0;
  // The system's standard CMYK profile (for CMYK pictures without one of their own), with its
  // file name in *name; empty when the system has none.
  virtual std::vector<uint8_t> StandardCmykProfile(String* name) { return {}; }
};

// The platform's engine; never null (the portable build's refuses every transform).
std::unique_ptr<ColourEngine> MakeColourEngine();

}  // namespace glimm
