#include "imgcont/picture_kind.h"

namespace glimm {

namespace {

bool BeginsWith(StringView text, StringView prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool PathHasInvalidChars(StringView path) {
  for (char16_t c : path) {
    if (c < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|') return true;
  }
  return false;
}

String UpperExtension(StringView path) { return AsciiUpper(ExtractFileExt(path)); }

LoaderKind ChooseLoader(StringView ext) {
  if (ext == u".BMP" || ext == u".DIB") return LoaderKind::Bitmap;
  if (ext == u".GIF") return LoaderKind::Gif;
  if (ext == u".PNG") return LoaderKind::Png;
  if (BeginsWith(ext, u".JP")) return LoaderKind::Jpeg;
  if (ext == u".WEBP" || ext == u".ICO" || BeginsWith(ext, u".TIF")) return LoaderKind::Wic;
  if (BeginsWith(ext, u".WMF") || BeginsWith(ext, u".EMF")) return LoaderKind::None;
  return LoaderKind::Wic;
}

int PictureKindOfExtension(StringView ext) {
  if (ext == u".BMP" || ext == u".DIB") return 4;
  if (ext == u".GIF") return 5;
  if (ext == u".PNG") return 2;
  if (BeginsWith(ext, u".JP")) return 1;
  if (ext == u".WEBP") return 3;
  if (ext == u".ICO") return 7;
  if (BeginsWith(ext, u".TIF")) return 6;
  if (ext == u".HEIC" || ext == u".HEIF") return 8;
  return 99;
}

}  // namespace glimm
