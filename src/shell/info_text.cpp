#include "shell/info_text.h"

#include <algorithm>
#include <cstdlib>

namespace glimm {

namespace {

// Pads only: 7 gives "07", while a longer number is kept whole.
String TwoDigits(int value) {
  String text = IntToString(value);
  if (text.size() < 2) text.insert(text.begin(), u'0');
  return text;
}

String FourDigits(int value) {
  String text = IntToString(value);
  while (text.size() < 4) text.insert(text.begin(), u'0');
  return text;
}

}  // namespace

String FormatDateTime(const LocalTime& now) {
  return FourDigits(now.year) + u"/" + TwoDigits(now.month) + u"/" + TwoDigits(now.day) + u" " +
         TwoDigits(now.hour) + u":" + TwoDigits(now.minute) + u":" + TwoDigits(now.second) + u" ";
}

String FormatTaken(const PhotoFacts& facts) {
  const auto format = [](const LocalDateTime& t) {
    return FormatDateTime(LocalTime{t.year, t.month, t.day, t.hour, t.minute, t.second});
  };
  if (facts.taken) return format(*facts.taken);
  if (!facts.fileWritten) return String();
  String text = format(*facts.fileWritten);
  text.pop_back();  // the trailing space goes after the bracket
  return u"[" + text + u"] ";
}

String BuildInfoText(const String& path, const InfoTextOptions& options, const LocalTime& now,
                     const PictureInfo& decoded) {
  String text = options.fNowTime != 0 ? FormatDateTime(now) : String();
  if (options.fDispTaken != 0) text += FormatTaken(decoded.facts);
  if (options.fDispCamera != 0 && !decoded.facts.camera.empty()) text += decoded.facts.camera + u" ";
  if (options.fDispPlace != 0 && !decoded.facts.place.empty()) text += decoded.facts.place + u" ";
  text += options.fDispFullPath != 0 ? path : ExtractFileName(path);
  if (options.fDispSize != 0) {
    text += u'(';
    text += IntToString(decoded.Width);
    text += u'*';
    text += IntToString(decoded.Height);
    text += u'*';
    text += IntToString(decoded.BitCount);
    text += u')';
  }
  return text;
}

FontSpec InfoFont(const String& name, int32_t size, int32_t color, int32_t fontStyle, bool withStyle) {
  FontSpec font;
  font.name = name;
  font.sizePoints = size;
  font.color = static_cast<ColorRef>(color);
  // Without the style, italic and bold keep the defaults of FontSpec.
  if (withStyle) {
    font.italic = fontStyle == 1 || fontStyle == 3;
    font.bold = fontStyle == 2 || fontStyle == 3;
  }
  return font;
}

Point BelowPictureTextStart(const Rect& imageRect, int pictureHeight, int areaHeight, int lineHeight) {
  const int lastLine = areaHeight - std::abs(lineHeight);
  const int y = imageRect.top + pictureHeight;
  return Point{std::max(imageRect.left, 0), y >= lastLine ? lastLine : y};
}

// The result is relative to the picture's own top left corner. Text wider than the picture gives a
// negative x on the right-hand corners.
Point CornerTextPosition(int32_t DispPosistion, Size picture, Size text) {
  switch (DispPosistion) {
    case 1:
      return Point{0, 0};
    case 2:
      return Point{picture.width - text.width, 0};
    case 3:
      return Point{picture.width - text.width, picture.height - text.height};
    default:
      return Point{0, picture.height - text.height};
  }
}

}  // namespace glimm
