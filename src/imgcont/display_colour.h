#pragma once

// The colour profile of the display a picture goes to. Made once per monitor on the window's
// thread and shared, unchanged, with the worker that converts pictures for that monitor.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text.h"

namespace glimm {

struct DisplayColour {
  // The display's ICC profile; empty for an sRGB display (the program's own sRGB profile is used
  // where one is needed).
  std::vector<uint8_t> profile;
  String name;  // the profile's description, else its file name ("sRGB" for the default)
  // Why the display's own profile was not taken (unreadable, not RGB); empty otherwise.
  String problem;
  bool IsSrgb() const { return profile.empty(); }
};

// The sRGB display: what a display without a profile of its own, or with an sRGB one, shows.
std::shared_ptr<const DisplayColour> SrgbDisplay();
// `display`, or the sRGB display when none is named (null): a monitor without a profile of its own
// shows sRGB.
std::shared_ptr<const DisplayColour> OrSrgb(std::shared_ptr<const DisplayColour> display);

// A display whose profile has these bytes (read from the file `name`): sRGB when the bytes
// describe sRGB, are not a usable RGB profile (the reason then in `problem`), or are empty.
std::shared_ptr<const DisplayColour> DisplayWithProfile(std::vector<uint8_t> bytes, const String& name);

}  // namespace glimm
