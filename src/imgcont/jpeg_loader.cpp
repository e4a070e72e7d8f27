#include "imgcont/jpeg_loader.h"

#include <utility>

#include "core/file_system.h"
#include "imgcont/colour_tag.h"
#include "imgcont/exif_orientation.h"
#include "imgcont/photo_facts.h"
#include "imgcont/jpeg_decode.h"
#include "imgcont/upright.h"

namespace glimm {

namespace {

Size Swapped(Size size) { return Size{size.height, size.width}; }

// The stored size needed for a picture shown at the size `shown` gives for its upright size.
Size NeededStoredSize(const ShownSizeRule& shown, int orientation, Size stored) {
  const bool swaps = OrientationSwapsSides(orientation);
  const std::optional<Size> onScreen = shown(swaps ? Swapped(stored) : stored);
  if (!onScreen) return Size{};
  return swaps ? Swapped(*onScreen) : *onScreen;
}

PictureColourSource::Model ModelOf(const JpegDecodeResult& result) {
  if (result.cmyk) return PictureColourSource::Model::Cmyk;
  if (result.grey) return PictureColourSource::Model::Grey;
  return PictureColourSource::Model::Rgb;
}

}  // namespace

bool JpegLoader::Fail(String why) {
  failure_ = std::move(why);
  return false;
}

bool JpegLoader::Load(const String& path, const JpegOptions& options, const ShownSizeRule* shown,
                      Bitmap& target, PictureInfo& info, int& orientation, PictureColourSource& colour) {
  slot_.reset();  // a leftover of a failed load goes first
  failure_.clear();
  orientation = 0;
  String error;
  FileReader file;
  if (!file.Open(path, &error)) return Fail(u"read file: " + error);
  // The file comes to the decoder a piece at a time; the header is kept for what it says.
  std::vector<uint8_t> head;
  int recorded = 0;
  JpegDecodeOptions decode;
  decode.smoothing = options.smoothing;
  // options.progressiveDisplay: see StepStart in jpeg_decode.cpp; nothing to show off the screen.
  decode.onHeader = [&](ByteView bytes) {
    head.assign(bytes.begin(), bytes.end());
    recorded = ReadJpegOrientation(head);
  };
  if (shown && *shown) {
    decode.atLeast = [&](Size stored) { return NeededStoredSize(*shown, recorded, stored); };
    // A picture shown smaller is made at its shown size as it is decoded.
    decode.reduceToAtLeast = true;
  }
  const JpegByteReader read = [&file](uint8_t* buffer, size_t size, String* why) {
    return file.Read(buffer, size, why);
  };
  JpegDecodeResult result;
  if (!DecodeJpeg(read, decode, target, result, &error)) {
    slot_ = std::move(head);
    return Fail(std::move(error));
  }
  info = PictureInfo{result.stored.width, result.stored.height, 24};
  info.facts = ReadContainerPhotoFacts(head);
  orientation = recorded;
  colour = PictureColourSource{};
  colour.model = ModelOf(result);
  colour.fileTag = ReadJpegColourTag(head);
  lastScale_ = result.scaleEighths;
  return true;
}

}  // namespace glimm
