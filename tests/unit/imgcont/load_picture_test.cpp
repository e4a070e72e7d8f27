/*
 * Loads small bitmap files from disk through ImgContainer and checks what the container reports
 * afterwards. The fixture writes built bytes into a folder of its own and hands back the path to
 * load. A load that works must set LastPicture to the file's size and depth, and one that fails
 * must leave the earlier values in place. The last test needs no files and checks the depth
 * computed from a bitmap alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "byte_builders.h"
#include "imgcont/img_container.h"

namespace glimm {
namespace {

namespace fs = std::filesystem;

class LoadPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so the tests of this fixture do not see each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("glimm-imgcont-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  String Write(const std::string& name, const test::Bytes& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return Path(name);
  }
  String Path(const std::string& name) const { return Utf8ToString((dir_ / name).string()); }

  fs::path dir_;
};

// Bitmap rows are padded to four bytes: 3 pixels of 3 bytes take 12, and two rows 24. Below, 5
// one-byte pixels take 8, and four rows 32.
const test::Bytes kBlue3x2 = test::BmpFile(3, 2, 24, {}, test::Bytes(24, 0x00));
const test::Bytes kPal8 = test::BmpFile(5, 4, 8, {0x102030, 0x405060}, test::Bytes(32, 1));

TEST_F(LoadPictureTest, BitmapFilesKeepTheirDepthAndSetLastPicture) {
  struct Case {
    const char* name;
    const test::Bytes* bytes;
    int width, height, bits;
  };
  // An upper-case or unknown extension must not keep a bitmap from loading.
  const Case cases[] = {
      {"a.bmp", &kBlue3x2, 3, 2, 24}, {"b.DIB", &kPal8, 5, 4, 8}, {"c.unknown", &kPal8, 5, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImgContainer container;
    Bitmap target;
    ASSERT_TRUE(container.LoadPicture(Write(c.name, *c.bytes), target));
    EXPECT_EQ(target.Width(), c.width);
    EXPECT_EQ(ImgContainer::BitsPerPixel(target), c.bits);
    EXPECT_EQ(container.LastPicture().Width, c.width);
    EXPECT_EQ(container.LastPicture().Height, c.height);
    EXPECT_EQ(container.LastPicture().BitCount, c.bits);
  }
}

TEST_F(LoadPictureTest, BadInputFailsAndKeepsLastPicture) {
  ImgContainer container;
  Bitmap first;
  ASSERT_TRUE(container.LoadPicture(Write("first.bmp", kPal8), first));
  const PictureInfo before = container.LastPicture();
  fs::create_directories(dir_ / "folder.bmp");
  // This leaves 19 of the 24 pixel bytes that the header promises.
  test::Bytes truncated(kBlue3x2.begin(), kBlue3x2.end() - 5);
  // The metafile names hold a valid bitmap, so only their extension can make them fail. The huge
  // header claims about 30 GB of pixels but brings 64 bytes.
  const String cases[] = {
      Write("meta.wmf", kBlue3x2),
      Write("meta.EMF", kBlue3x2),
      Path("missing.bmp"),
      Path("folder.bmp"),
      Write("zero.bmp", {}),
      Write("truncated.bmp", truncated),
      Write("huge.bmp", test::BmpFile(100000, 100000, 24, {}, test::Bytes(64))),
      Write("text.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}),
      Path("bad|name.bmp"),
      Path("bad<name>.bmp"),
  };
  for (const String& path : cases) {
    SCOPED_TRACE(StringToUtf8(path));
    Bitmap target;
    EXPECT_FALSE(container.LoadPicture(path, target));
    EXPECT_EQ(container.LastPicture().Width, before.Width);
    EXPECT_EQ(container.LastPicture().Height, before.Height);
    EXPECT_EQ(container.LastPicture().BitCount, before.BitCount);
  }
}

TEST(BitsPerPixelTest, FormatsAndRowDistanceRule) {
  const std::pair<PixelFormat, int> cases[] = {{PixelFormat::Bits1, 1},   {PixelFormat::Bits4, 4},
                                               {PixelFormat::Bits8, 8},   {PixelFormat::Bits15, 15},
                                               {PixelFormat::Bits16, 16}, {PixelFormat::Bits24, 24},
                                               {PixelFormat::Bits32, 32}};
  // 15 and 16 bits both take two bytes a pixel, so the row size alone cannot tell them apart.
  for (const auto& [format, bits] : cases) {
    SCOPED_TRACE(bits);
    Bitmap bmp;
    ASSERT_TRUE(bmp.Create(3, 2, format));
    EXPECT_EQ(ImgContainer::BitsPerPixel(bmp), bits);
  }
  Bitmap empty;  // device format without rows: no division by a zero width
  EXPECT_EQ(ImgContainer::BitsPerPixel(empty), 0);
}

}  // namespace
}  // namespace glimm
