#pragma once

// The one-line information overlay: its text and where it is written.

#include <cstdint>

#include "core/canvas.h"
#include "core/geometry.h"
#include "core/text.h"
#include "imgcont/img_container.h"

namespace glimm {

struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct InfoTextOptions {
  int32_t fDispFullPath = 0;
  int32_t fNowTime = 0;
  int32_t fDispSize = 0;
  int32_t fDispTaken = 0;
  int32_t fDispCamera = 0;
  int32_t fDispPlace = 0;
};

// In this order, each item followed by a space: the current "yyyy/mm/dd hh:nn:ss" when fNowTime
// is set; the date taken when fDispTaken is set (in square brackets when the file's last write
// stands in for a photo that records none); the camera when fDispCamera is set and the place when
// fDispPlace is set (each left out when the photo does not say); then the file name alone unless
// fDispFullPath is set, and "(w*h*bits)" after it when fDispSize is set.
String BuildInfoText(const String& path, const InfoTextOptions& options, const LocalTime& now,
                     const PictureInfo& decoded);

// "yyyy/mm/dd hh:nn:ss " (with its trailing space).
String FormatDateTime(const LocalTime& now);

// The date-taken item with its trailing space: the photo's own date, else the file's last write in
// square brackets ("[yyyy/mm/dd hh:nn:ss] "), else nothing.
String FormatTaken(const PhotoFacts& facts);

// The overlay font; with `withStyle`, FontStyle 1 italic, 2 bold, 3 both, anything else regular.
FontSpec InfoFont(const String& name, int32_t size, int32_t color, int32_t fontStyle, bool withStyle);

// Below the picture: the line starts under the picture's left edge but never lower than its own
// height above the area's bottom, and never left of the area (a fitted picture a few pixels wider
// than the area starts left of it).
Point BelowPictureTextStart(const Rect& imageRect, int pictureHeight, int areaHeight, int lineHeight);

// In a corner of the picture: 1 top left, 2 top right, 3 bottom right, others bottom left.
Point CornerTextPosition(int32_t DispPosistion, Size picture, Size text);

}  // namespace glimm
