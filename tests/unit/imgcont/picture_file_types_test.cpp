/*
 * Pins the names, masks and order of the picture file type list, including the letter case of each
 * mask.
 */
#include "imgcont/picture_file_types.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace glimm {
namespace {

TEST(PictureFileTypesTest, TenTypesInOrder) {
  const std::pair<const char16_t*, const char16_t*> expected[] = {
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
  };
  const auto& types = PictureFileTypes();
  // Stops the test on a wrong count, so the loop cannot index past the expected table.
  ASSERT_EQ(types.size(), std::size(expected));
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(i);
    // Both sides become String so that text is compared, not pointers.
    EXPECT_EQ(String(types[i].name), String(expected[i].first));
    EXPECT_EQ(String(types[i].mask), String(expected[i].second));
  }
}

}  // namespace
}  // namespace glimm
