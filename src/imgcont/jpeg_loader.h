#pragma once

// The JPEG loader (files whose extension begins with ".JP"): our own decoder on libjpeg-turbo on
// every platform, so that a photo decodes at the size it is shown, with the library's SIMD code,
// the same under Windows, Wine and the native tests. Output as the loader always gave it: 24 bits
// (grey pictures too), or the C, M, Y, K numbers of a CMYK file for the colour conversion; the
// orientation and what the file says about its colours are read from the bytes.

#include <optional>
#include <vector>

#include "core/bitmap.h"
#include "core/text.h"
#include "imgcont/img_container.h"
#include "imgcont/picture_colour.h"
#include "imgcont/picture_decoder.h"
#include "imgcont/shown_size.h"

namespace glimm {

class JpegLoader {
 public:
  // Decodes the file into target (as stored; turning it upright is the caller's) and describes it
  // in info: the file's own width and height and bit count 24, whatever size the pixels were
  // decoded at. With `shown`, a picture shown smaller is decoded at JpegScaleFor's scale (full size
  // unless that is too large for the size guard) and reduced to exactly the shown size as its
  // rows come (32 bits, the screen's layout); a CMYK file stays at that scale for the colour
  // conversion. False, with the reason in
  // LastFailure, for anything that cannot be decoded.
  bool Load(const String& path, const JpegOptions& options, const ShownSizeRule* shown, Bitmap& target,
            PictureInfo& info, int& orientation, PictureColourSource& colour);
  // A failed load keeps what it had read of the file (its header) in the loader's slot until the
  // next JPEG load.
  bool SlotHeld() const { return slot_.has_value(); }
  const String& LastFailure() const { return failure_; }
  // The scale of the last successful decode, in eighths (8: full size).
  int LastScaleEighths() const { return lastScale_; }

 private:
  bool Fail(String why);

  std::optional<std::vector<uint8_t>> slot_;
  String failure_;
  int lastScale_ = 8;
};

}  // namespace glimm
