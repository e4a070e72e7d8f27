/*
 * Keeps the dialog's filter table in a function-local static, so the returned reference and its
 * text pointers stay valid; masks within an entry are separated by semicolons.
 */
#include "imgcont/picture_file_types.h"

namespace glimm {

const std::array<PictureFileType, 10>& PictureFileTypes() {
  static const std::array<PictureFileType, 10> types = {{
      {u"画像ファイル", u"*.bmp;*.dib;*.jp*;*.gif;*.png;*.webp;*.ICO;*.TIF*;*.heic;*.heif"},
      {u"JPEG", u"*.jp*"},
      {u"PNG", u"*.png*"},
      {u"webp", u"*.webp"},
      {u"BMP", u"*.bmp;*.dib"},
      {u"GIF", u"*.gif"},
      {u"TIFF", u"*.tif*"},
      {u"ICON", u"*.ico"},
      {u"HEIC", u"*.heic;*.heif"},
      {u"全", u"*.*"},
  }};
  return types;
}

}  // namespace glimm
