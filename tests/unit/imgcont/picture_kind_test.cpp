/*
 * Checks that a path's extension selects both the loader and the numeric picture kind, that
 * upper-casing touches ASCII letters only, and that paths with forbidden characters are not
 * pictures.
 */
#include "imgcont/picture_kind.h"

#include <gtest/gtest.h>

#include "imgcont/img_container.h"

namespace glimm {
namespace {

struct LoaderCase {
  const char* path;
  LoaderKind loader;
  int kind;
};

// Loader and kind are separate answers: a .tga goes to the Wic loader yet has kind 99. Only a dot
// in the last path component counts, so a folder named dir.jpg gives no extension. Any ending that
// starts with .jp is taken as JPEG in these rows, whereas .bmpx is not a bitmap.
TEST(PictureKindTest, ExtensionChoosesLoaderAndKind) {
  const LoaderCase cases[] = {
      {"C:\\p\\photo.bmp", LoaderKind::Bitmap, 4},
      {"photo.DIB", LoaderKind::Bitmap, 4},
      {"anim.gif", LoaderKind::Gif, 5},
      {"a.Png", LoaderKind::Png, 2},
      {"photo.jpeg", LoaderKind::Jpeg, 1},
      {"photo.JPG", LoaderKind::Jpeg, 1},
      {"photo.Jpe", LoaderKind::Jpeg, 1},
      {"scan.jp2", LoaderKind::Jpeg, 1},
      {"x.JPEG", LoaderKind::Jpeg, 1},
      {"a.webp", LoaderKind::Wic, 3},
      {"a.ico", LoaderKind::Wic, 7},
      {"a.tiff", LoaderKind::Wic, 6},
      {"a.TIF", LoaderKind::Wic, 6},
      {"a.wmf", LoaderKind::None, 99},
      {"a.EMF", LoaderKind::None, 99},
      {"a.wmfx", LoaderKind::None, 99},
      {"a.heic", LoaderKind::Wic, 8},
      {"a.heif", LoaderKind::Wic, 8},
      {"a.tga", LoaderKind::Wic, 99},
      {"a.txt", LoaderKind::Wic, 99},
      {"noextension", LoaderKind::Wic, 99},
      {"C:\\dir.jpg\\noextension", LoaderKind::Wic, 99},
      {"dir.v2/file", LoaderKind::Wic, 99},
      {"a.bmpx", LoaderKind::Wic, 99},
      {"a.xjpg", LoaderKind::Wic, 99},
      {"a.gif.png", LoaderKind::Png, 2},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.path);
    String path = S(c.path);
    EXPECT_EQ(ChooseLoader(UpperExtension(path)), c.loader);
    EXPECT_EQ(ImgContainer::PictureKind(path), c.kind);
  }
}

TEST(PictureKindTest, OnlyAsciiLettersAreUpperCased) {
  // A full-width 'ｐ' stays as it is, so ".ｐng" is not ".PNG".
  EXPECT_EQ(UpperExtension(u"a.ｐng"), u".ｐNG");
  EXPECT_EQ(ImgContainer::PictureKind(u"a.ｐng"), 99);
}

TEST(PictureKindTest, InvalidPathCharactersAreNotPictures) {
  const char16_t* paths[] = {u"a<b.jpg", u"a>b.jpg", u"a|b.jpg", u"a\"b.jpg", u"a\tb.jpg", u"a\x01.png"};
  for (const char16_t* p : paths) {
    SCOPED_TRACE(StringToUtf8(p));
    EXPECT_TRUE(PathHasInvalidChars(p));
    // Each path ends in an extension that would otherwise give kind 1 or 2, so 99 shows that the
    // character check wins.
    EXPECT_EQ(ImgContainer::PictureKind(p), 99);
  }
  // Colon, backslash, space, brackets and Japanese letters must all pass.
  EXPECT_FALSE(PathHasInvalidChars(u"C:\\Pictures\\写真 (1).jpg"));
}

}  // namespace
}  // namespace glimm
