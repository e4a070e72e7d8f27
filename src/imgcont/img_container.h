#pragma once

// The image container: turns picture files into bitmaps, builds in-memory DIB images, classifies
// picture file names and converts pictures to a start tone. One per process.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "imgcont/display_colour.h"
#include "core/bitmap.h"
#include "core/text.h"
#include "imgcont/photo_facts.h"
#include "imgcont/picture_kind.h"
#include "imgcont/shown_size.h"

namespace glimm {

// Width, height and bit count of a decoded picture's file, and what its Exif says about the
// photo (read from the bytes the decode read).
struct PictureInfo {
  PictureInfo() = default;
  PictureInfo(int32_t width, int32_t height, int32_t bitCount)
      : Width(width), Height(height), BitCount(bitCount) {}
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitCount = 0;
  PhotoFacts facts;
};

// Decodes a file's bytes for one loader. JPEG files go to our own loader on libjpeg-turbo
// everywhere; the other loaders decode through WIC in the Win32 build, and the portable build
// (tests, headless tools on Linux) understands BMP only.
class PictureDecoder;
struct ColourReport;

class ImgContainer {
 public:
  ImgContainer();
  ~ImgContainer();
  ImgContainer(const ImgContainer&) = delete;
  ImgContainer& operator=(const ImgContainer&) = delete;

  // Decodes the file into target (the loader is chosen by the file's extension) and turns it
  // upright when the file records an orientation; LastPicture then gives the upright size. A
  // picture whose file says what its colours mean (a profile, PNG chunks, Exif) is converted to
  // the display's profile. False, with no message, for any file that cannot be decoded; target is
  // then empty and LastPicture unchanged.
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour& display = *SrgbDisplay());
  // As LoadPicture, for a picture that will be shown at the size `shown` gives for its full
  // upright size: a JPEG file is then reduced to that size as it is decoded (from full size, or
  // from the largest of libjpeg's scales that the size guard allows), so target may be smaller
  // than LastPicture says; other pictures decode at full size.
  // *fullSize receives the picture's full upright size.
  bool LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                        const ShownSizeRule& shown, Size* fullSize);
  // The picture this container decoded last (0, 0, 0 before any): its file's upright size and bit
  // count. Only a successful load writes it.
  PictureInfo LastPicture() const;
  // The scale the last JPEG was decoded at, in eighths (8: full size).
  int LastJpegScaleEighths() const;
  // Why the last LoadPicture failed (the step and the platform's error); empty after a success.
  const String& LastLoadFailure() const;
  // What the last successful LoadPicture did with the picture's colours.
  const ColourReport& LastColourReport() const;
  static int BitsPerPixel(const Bitmap& bitmap);
  // Sizes `stream` as a complete bottom-up BMP file image for the bit-count code (0, 1, 2, 4, 8,
  // 16, 24, 32), writes its 54 header bytes, and returns the topmost pixel row (null after
  // reporting an allocation failure). *header points at the information header (stream + 14).
  uint8_t* BuildDibStream(std::vector<uint8_t>& stream, int code, int width, int height, uint8_t** header,
                          int* stride);
  // Picture-kind code of the file name, 99 when it is not a picture file (also for a path with
  // characters that may not occur in a path).
  static int PictureKind(const String& path);
  // A toned copy (kind 0 gray, 1 sepia, 2 blue, 3 green, other gray): 24- and 32-bit sources
  // give 8-bit grey levels with the tone palette (an 8-bit target of the same size is reused);
  // 1-, 4- and 8-bit sources keep their indices under a toned palette. False, target untouched,
  // for other formats or when memory runs out (reported like BuildDibStream's failure).
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind);

  // Whether a loader's decoder slot is occupied: only after a failed load of that kind, until the
  // next load of the same kind.
  bool DecoderSlotHeld(LoaderKind kind) const;

  // For the benchmarks that measure the way before, side by side: JPEG files through WIC's full
  // decode (the Win32 build only; the shown size is then not used). The program never sets it.
  void SetJpegThroughWic(bool on);
  bool JpegThroughWic() const;

  // JPEG switches of section Parm1 (they reach the JPEG loader).
  void SetJpegOptions(bool progressiveDisplay, bool smoothing);
  void GetJpegOptions(bool* progressiveDisplay, bool* smoothing) const;
  // Shows "メモリが確保出来ません!!" / "Error!!". Defaults to a message box owned by the focused
  // window on Windows (standard error elsewhere).
  void SetErrorReporter(std::function<void(const String& text, const String& caption)> reporter);

 private:
  void ReportAllocationFailure();
  bool Load(const String& path, Bitmap& target, const DisplayColour& display, const ShownSizeRule* shown,
            Size* fullSize);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide container (created by the main form, or by a tool or test).
ImgContainer& TheImgContainer();

}  // namespace glimm
