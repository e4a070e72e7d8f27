#pragma once

// What a photo's Exif block says about when, with what and where it was taken: the date taken,
// the camera and the GPS position. Read from the bytes the decode reads anyway (a JPEG's APP1, a
// PNG's eXIf, a WebP's EXIF chunk, a TIFF file's own directories). A field that is absent, damaged
// or out of range is left out; nothing in the bytes can fail the picture.

#include <optional>

#include "core/dos_time.h"
#include "core/text.h"
#include "imgcont/picture_header.h"

namespace glimm {

struct GeoPosition {
  double latitude = 0;   // degrees, north positive, -90 to 90
  double longitude = 0;  // degrees, east positive, -180 to 180
};

struct PhotoFacts {
  // DateTimeOriginal, else DateTimeDigitized, else DateTime (local time as the camera kept it;
  // the time offset and sub-seconds are not read).
  std::optional<LocalDateTime> taken;
  // The file's last write (local time), which stands in where the photo records no date.
  std::optional<LocalDateTime> fileWritten;
  // Model, with Make in front unless Model already begins with it; empty when neither is there.
  String camera;
  std::optional<GeoPosition> position;
  // The nearest town or city and its country for the position; filled by the show's worker.
  String place;
};

// A TIFF structure: the payload of an Exif block, or a whole TIFF file.
PhotoFacts ReadTiffPhotoFacts(ByteView tiff);

// A JPEG, PNG, WebP or TIFF file's bytes (for a JPEG its header is enough); nothing for other
// files.
PhotoFacts ReadContainerPhotoFacts(ByteView file);

// "YYYY:MM:DD HH:MM:SS" as Exif writes dates (trailing blanks and NULs allowed); nothing for
// "0000:00:00 00:00:00", blanks, other shapes and impossible dates.
std::optional<LocalDateTime> ParseExifDateTime(ByteView text);

}  // namespace glimm
