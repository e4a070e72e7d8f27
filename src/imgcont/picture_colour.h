#pragma once

// Turning a decoded picture's colour numbers into the display's: the picture's profile (embedded,
// or what its file says instead) to the profile of the monitor it goes to, through the platform's
// colour engine. A picture in sRGB (tagged or not) on an sRGB display is left alone and costs
// nothing. A profile that cannot be read or used leaves the picture as decoded, with the reason
// in the report.
//
// Used on the thread that decodes; one per decoding thread (it keeps the colour tables of the
// last pairs of profiles).

#include <cstdint>
#include <memory>
#include <vector>

#include "imgcont/colour_engine.h"
#include "imgcont/display_colour.h"
#include "core/bitmap.h"
#include "core/text.h"
#include "imgcont/colour_tag.h"

namespace glimm {

class RgbColourTable;
class CmykColourTable;
class GreyColourTable;

// What the decoder learned about the picture's colours.
struct PictureColourSource {
  enum class Model {
    Rgb,
    Grey,  // stored as grey levels (the bitmap holds them as equal B, G, R)
    Cmyk,  // the bitmap is 32 bits of C, M, Y, K (0 no ink); the conversion makes it 24 bits
  };
  Model model = Model::Rgb;
  std::vector<uint8_t> codecProfile;  // from the codec's colour contexts
  FileColourTag fileTag;              // read from the file's bytes
};

struct ColourReport {
  String carried;  // what the picture said: "Adobe RGB (1998) (embedded profile)", "sRGB (untagged)"
  String display;  // the display's profile
  bool converted = false;
  String problem;  // why the picture keeps its numbers, or a fallback taken; empty otherwise
  // One line: "carried ...; converted to ..." or "carried ...; not converted (...)".
  String Describe() const;
};

class PictureColours {
 public:
  explicit PictureColours(std::unique_ptr<ColourEngine> engine = MakeColourEngine());
  ~PictureColours();
  PictureColours(const PictureColours&) = delete;
  PictureColours& operator=(const PictureColours&) = delete;

  // Converts `picture` in place for `display`. A CMYK picture always comes out as 24 bits (through
  // its profile, the engine's standard CMYK profile, or, without either, the plain ink formula).
  // Stops between bands when the thread is asked to end (core/thread_stop.h); the picture is then
  // not wanted any more.
  ColourReport Convert(Bitmap& picture, const PictureColourSource& source, const DisplayColour& display);

  // The colour table of one pair of profiles: one of the three, for the picture's numbers.
  struct TableSet {
    const RgbColourTable* rgb = nullptr;
    const CmykColourTable* cmyk = nullptr;
    const GreyColourTable* grey = nullptr;
  };

 private:
  struct Tables;
  // The table of that pair, kept from an earlier picture or sampled from the engine now; false,
  // with the reason in *why, when the engine cannot make it.
  bool TableFor(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to, ColourInput input,
                TableSet* table, String* why);
  std::unique_ptr<ColourEngine> engine_;
  std::unique_ptr<Tables> tables_;
};

// The plain ink formula for a CMYK picture nobody can convert: each colour is what its ink and
// the black leave of white.
void CmykToBgrPlain(const uint8_t* cmyk, uint8_t* bgr, int width);

}  // namespace glimm
