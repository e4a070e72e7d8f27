#pragma once

// The image container's decoding as the show's preparation uses it (on whichever thread prepares).

#include "core/bitmap.h"
#include "core/geometry.h"
#include "core/text.h"
#include "imgcont/display_colour.h"
#include "imgcont/img_container.h"
#include "imgcont/shown_size.h"
#include "shell/upright_header.h"

namespace glimm {

class SlideLoader {
 public:
  virtual ~SlideLoader() = default;
  // Decodes the picture, its colours converted for `display`.
  virtual bool LoadPicture(const String& path, Bitmap& target, const DisplayColour& display) = 0;
  // As LoadPicture, for a picture shown at the size `shown` gives for its full upright size: a
  // loader that can decodes fewer pixels, down to that size. *fullSize receives the full upright
  // size, which the placement is computed from.
  virtual bool LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                                const ShownSizeRule& shown, Size* fullSize) {
    if (!LoadPicture(path, target, display)) return false;
    *fullSize = Size{target.Width(), target.Height()};
    return true;
  }
  // The file's upright size from its header, before a decode (the pair planner's measure);
  // nothing when the header does not tell.
  virtual std::optional<Size> UprightSizeOf(const String& path) { return ReadUprightSize(path); }
  // Size and bit count of the file this loader decoded last.
  virtual PictureInfo LastPicture() = 0;
};

}  // namespace glimm
