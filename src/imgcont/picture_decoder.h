#pragma once

// The platform half of LoadPicture: reads the file and runs the loader that the extension chose.
// The Win32 build decodes through WIC; the portable build understands BMP files only. JPEG files
// never come here from the image container, which gives them to its own loader (jpeg_loader.h);
// the benchmarks ask the Win32 decoder for WIC's JPEG decode to compare with it.

#include <memory>

#include "core/bitmap.h"
#include "core/text.h"
#include "imgcont/img_container.h"
#include "imgcont/picture_colour.h"
#include "imgcont/picture_kind.h"

namespace glimm {

struct JpegOptions {
  bool progressiveDisplay = false;
  bool smoothing = false;
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // Decodes the file with the loader `kind` (never LoaderKind::None) into target and describes
  // the picture in info, both as stored; orientation receives the recorded orientation (1 to 8,
  // 0 when the file records none or the platform cannot read it), colour what the picture says
  // about its colours (a CMYK picture arrives as 32 bits of C, M, Y, K). False for anything that
  // cannot be read or decoded.
  virtual bool Load(LoaderKind kind, const String& path, const JpegOptions& jpeg, Bitmap& target,
                    PictureInfo& info, int& orientation, PictureColourSource& colour) = 0;
  // Whether the slot of that loader still holds a decoder (only after a failed load of its kind).
  virtual bool SlotHeld(LoaderKind kind) const { return false; }
  // Why the last Load failed: the step and the platform's error ("create decoder 0x88982F50");
  // empty after a load that succeeded.
  const String& LastFailure() const { return failure_; }

 protected:
  // Records why this load fails and returns false, for `return Fail(...)`.
  bool Fail(String why) {
    failure_ = std::move(why);
    return false;
  }
  void ClearFailure() { failure_.clear(); }

 private:
  String failure_;
};

std::unique_ptr<PictureDecoder> MakePictureDecoder();

// The platform's allocation-failure report: a message box owned by the focused window on Windows.
void ShowPlatformError(const String& text, const String& caption);

}  // namespace glimm
