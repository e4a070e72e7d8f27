#include "core/ui_font_win32.h"

#include <vector>

#include "core/wide_win32.h"

namespace glimm {

namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontFaceExists(const String& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, WidePtr(face), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

String AvailableFontFace(const String& face) {
  if (FontFaceExists(face)) return face;
  static const std::vector<String> proportional{u"MS PGothic", u"Yu Gothic UI", u"Meiryo UI", u"IPAPGothic",
                                                u"IPAexGothic"};
  static const std::vector<String> fixed{u"MS Gothic", u"IPAGothic", u"IPAexGothic", u"Yu Gothic", u"Meiryo"};
  const std::vector<String>* relatives = nullptr;
  if (face == u"ＭＳ Ｐゴシック" || face == u"MS PGothic") relatives = &proportional;
  if (face == u"ＭＳ ゴシック" || face == u"MS Gothic") relatives = &fixed;
  if (relatives) {
    for (const String& relative : *relatives)
      if (FontFaceExists(relative)) return relative;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (relatives && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    return FromWide(metrics.lfMessageFont.lfFaceName);
  return face;
}

LOGFONTW LogFontOf(const FontSpec& font, int dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(font.sizePoints, dpi, 72);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikeOut;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  lstrcpynW(lf.lfFaceName, WidePtr(font.name), LF_FACESIZE);
  return lf;
}

FontHandle CreateUiFont(const wchar_t* face, int pixelHeight, int dpi, BYTE charset) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(pixelHeight, dpi, 96);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = charset;
  font.lfQuality = DEFAULT_QUALITY;
  const String available = AvailableFontFace(FromWide(face));
  if (available != FromWide(face)) font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, WidePtr(available), LF_FACESIZE);
  return FontHandle(CreateFontIndirectW(&font));
}

}  // namespace glimm
