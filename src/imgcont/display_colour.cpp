/*
 * Builds the shared description of a display's colours, falling back to sRGB when its profile is
 * missing, unreadable or not RGB. No function here returns null, and an empty profile is what
 * marks sRGB.
 */
#include "imgcont/display_colour.h"

#include <utility>

#include "imgcont/icc_profile.h"

namespace glimm {

std::shared_ptr<const DisplayColour> SrgbDisplay() {
  // Initialised once, even with several threads calling, and then shared by all callers.
  static const std::shared_ptr<const DisplayColour> srgb = [] {
    auto display = std::make_shared<DisplayColour>();
    display->name = u"sRGB";
    return display;
  }();
  return srgb;
}

std::shared_ptr<const DisplayColour> OrSrgb(std::shared_ptr<const DisplayColour> display) {
  return display ? std::move(display) : SrgbDisplay();
}

std::shared_ptr<const DisplayColour> DisplayWithProfile(std::vector<uint8_t> bytes, const String& name) {
  if (bytes.empty()) return SrgbDisplay();
  auto display = std::make_shared<DisplayColour>();
  String why;
  auto facts = ReadIccProfile(bytes, &why);
  if (!facts) {
    display->name = u"sRGB";
    display->problem = name + u": " + why;
  } else if (facts->space != ProfileColourSpace::Rgb) {
    display->name = u"sRGB";
    display->problem = name + u": not an RGB profile";
  } else {
    display->name = facts->description.empty() ? name : facts->description;
    // An sRGB profile's bytes are dropped so that IsSrgb() holds, while its own description stays
    // as the name.
    if (!facts->isSrgb) display->profile = std::move(bytes);
  }
  return display;
}

}  // namespace glimm
