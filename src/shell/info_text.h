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
};

// "yyyy/mm/dd hh:nn:ss " before the name when fNowTime is set, the file name alone unless
// fDispFullPath is set, and "(w*h*bits)" after it when fDispSize is set.
String BuildInfoText(const String& path, const InfoTextOptions& options, const LocalTime& now,
                     const PictureInfo& decoded);

// "yyyy/mm/dd hh:nn:ss " (with its trailing space).
String FormatDateTime(const LocalTime& now);

// The overlay font; with `withStyle`, FontStyle 1 italic, 2 bold, 3 both, anything else regular.
FontSpec InfoFont(const String& name, int32_t size, int32_t color, int32_t fontStyle, bool withStyle);

// Below the picture: the line starts under the picture but never lower than the last text line
// of the area.
int BelowPictureTextY(const Rect& imageRect, int pictureHeight, int areaHeight, int fontHeight);

// In a corner of the picture: 1 top left, 2 top right, 3 bottom right, others bottom left.
Point CornerTextPosition(int32_t DispPosistion, Size picture, Size text);

}  // namespace glimm
