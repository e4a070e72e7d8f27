/*
 * Feeds the picture container damaged, oversized, misnamed and unreachable files in five formats
 * and checks that each load fails cleanly. Every test starts from small sound files built in
 * memory, writes them whole or altered into a temporary folder and loads them by path, since the
 * container works on paths. Live COM objects are counted before the files are built and mostly
 * compared at the end, so a reference leaked by encoding or loading shows up as a difference.
 * Where failed loads came before, the container must be gone before that comparison, because it
 * may still hold a failed decoder.
 */
#include <gtest/gtest.h>

#include "core/com_ptr_win32.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "unit/imgcont/byte_builders.h"
#include "wic_fixtures.h"

namespace glimm {
namespace {

using test::Bytes;

// Builds one sound file per format for each test. The tests index these files by position, so
// their order matters: 0 is the JPEG, 2 the PNG and 4 the BMP.
class WicBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Initialized());
    baseline_ = LiveComObjectCount();
    // 8 pixels of 3 bytes make a 24-byte row, so the 8 rows below take 192 bytes.
    UINT stride = 24;
    Bytes bgr(stride * 8, 0x60);
    files_ = {
        {".jpg", test::WicEncode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, 8, 8, stride, bgr)},
        {".tif", test::WicEncode(GUID_ContainerFormatTiff, GUID_WICPixelFormat24bppBGR, 8, 8, stride, bgr)},
        {".png", test::PngFile(8, 2, 8, 2, {Bytes(24, 1), Bytes(24, 2)})},
        {".gif", test::GifFile(4, 2, 2, {{0, 0, 4, 2, 0, {1, 0, 0, 1, 0, 1, 1, 0}}})},
        {".bmp", test::BmpFile(8, 2, 24, {}, Bytes(48, 3))},
    };
    for (const auto& [ext, bytes] : files_) ASSERT_FALSE(bytes.empty()) << ext;
  }

  // Declared first, so COM is up before the other members are built and is shut down after they
  // are destroyed.
  ComSession com_;
  long baseline_ = 0;
  test::TempFolder folder_;
  std::vector<std::pair<std::string, Bytes>> files_;
};

// Every failure: false, LastPicture untouched, and no COM reference left once the container goes.
void ExpectFailure(ImgContainer& container, const String& path) {
  // Taken before the load: after an earlier success it holds that picture's values, so a failing
  // load that overwrites or clears them is caught.
  const PictureInfo before = container.LastPicture();
  Bitmap target;
  EXPECT_FALSE(container.LoadPicture(path, target));
  EXPECT_FALSE(container.LastLoadFailure().empty()) << "a failure says why";
  EXPECT_EQ(container.LastPicture().Width, before.Width);
  EXPECT_EQ(container.LastPicture().Height, before.Height);
  EXPECT_EQ(container.LastPicture().BitCount, before.BitCount);
}

TEST_F(WicBadInputTest, EmptyTruncatedAndCorruptFilesOfEveryKind) {
  {
    // One container serves all formats; the inner scope destroys it before the COM count is
    // compared.
    ImgContainer container;
    for (const auto& [ext, bytes] : files_) {
      SCOPED_TRACE(ext);
      // The sound file loads, so the failures below are the damage's doing.
      Bitmap good;
      ASSERT_TRUE(container.LoadPicture(folder_.Write("good" + ext, bytes), good));
      ExpectFailure(container, folder_.Write("empty" + ext, {}));
      // The last extension is .xyz, so the name does not tell the format.
      ExpectFailure(container, folder_.Write("unknown-empty" + ext + ".xyz", {}));
      ExpectFailure(container,
                    folder_.Write("half" + ext, Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)));
      // 30 bytes end inside the PNG's first chunk and the BMP's info header; the min keeps the
      // range valid for a shorter file.
      ExpectFailure(container,
                    folder_.Write("header" + ext,
                                  Bytes(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 30))));
      Bytes corrupt = bytes;
      // The first 12 bytes stay, so the signatures survive and the damage lies behind them; byte
      // 12 becomes 455 mod 256 = 199.
      for (size_t i = 12; i < corrupt.size(); ++i) corrupt[i] = static_cast<uint8_t>(i * 37 + 11);
      ExpectFailure(container, folder_.Write("corrupt" + ext, corrupt));
    }
  }
  EXPECT_EQ(LiveComObjectCount(), baseline_);
}

TEST_F(WicBadInputTest, HeadersClaimingHugePicturesAreRefused) {
  {
    ImgContainer container;
    // At 3 bytes a pixel this claims 30,000,000,000 bytes, more than 32 bits can count, with only
    // 30 bytes of row data behind it.
    ExpectFailure(container, folder_.Write("huge.png", test::PngFile(100000, 100000, 8, 2, {Bytes(30, 0)})));
    ExpectFailure(container,
                  folder_.Write("huge-png.xyz", test::PngFile(100000, 100000, 8, 6, {Bytes(30, 0)})));
    ExpectFailure(container,
                  folder_.Write("huge.gif",
                                test::GifFile(65535, 65535, 2, {{0, 0, 4, 2, 0, {1, 0, 0, 1, 0, 1, 1, 0}}})));
    // The GIF's screen is only 4 x 2 while its frame claims 65000 x 65000, so checking the screen
    // size alone would let it through.
    ExpectFailure(container,
                  folder_.Write("huge-frame.gif", test::GifFile(4, 2, 2, {{0, 0, 65000, 65000, 0, {1, 0}}})));
    ExpectFailure(container, folder_.Write("huge.bmp", test::BmpFile(100000, 100000, 24, {}, Bytes(64))));
  }
  EXPECT_EQ(LiveComObjectCount(), baseline_);
}

// The reason names the step that failed, and the platform's error code for a WIC step.
TEST_F(WicBadInputTest, FailuresSayWhichStepFailed) {
  ImgContainer container;
  const struct {
    String path;
    const char* reason;  // what the reason starts with
  } cases[] = {
      {folder_.Path("missing.jpg"), "read file: "},
      {folder_.Write("empty.png", {}), "empty file"},
      {folder_.Write("huge.bmp", test::BmpFile(100000, 100000, 24, {}, Bytes(64))), "header claims"},
      {folder_.Write("jpeg-named.png", files_[0].second), "read header 0x"},
      // JPEG files go to our own loader, which gives libjpeg's message.
      {folder_.Write("png-named.jpg", files_[2].second), "read header: Not a JPEG file"},
      {folder_.Path("picture.wmf"), "no loader"},
  };
  // The cases share a container, so a reason left over from the case before would not match.
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.path));
    Bitmap target;
    EXPECT_FALSE(container.LoadPicture(c.path, target));
    // rfind from position 0 matches only at the start, so the error code or detail after the
    // prefix is left open.
    EXPECT_EQ(StringToUtf8(container.LastLoadFailure()).rfind(c.reason, 0), 0u)
        << StringToUtf8(container.LastLoadFailure());
  }
  // A successful load must clear the reason left by the last failing case.
  Bitmap good;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("good.png", files_[2].second), good));
  EXPECT_TRUE(container.LastLoadFailure().empty());
}

TEST_F(WicBadInputTest, MissingFoldersInvalidNamesAndLockedFiles) {
  String locked = folder_.Write("locked.png", files_[2].second);
  // Share mode 0 makes any other attempt to open the file fail while this handle is open.
  HANDLE holder = CreateFileW(reinterpret_cast<LPCWSTR>(locked.c_str()), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  String folderNamedJpg = folder_.Path("x.jpg");
  ASSERT_TRUE(CreateDirectoryW(reinterpret_cast<LPCWSTR>(folderNamedJpg.c_str()), nullptr));
  {
    ImgContainer container;
    // Besides missing and locked files, this has a directory named like a JPEG, names with
    // characters Windows forbids, and sound BMP data under an extension that has no loader.
    const String cases[] = {folder_.Path("missing.jpg"),
                            folderNamedJpg,
                            folder_.Path("a|b.png"),
                            folder_.Path("a<b>.gif"),
                            locked,
                            folder_.Path("missing-dir\\a.bmp"),
                            folder_.Write("picture.wmf", files_[4].second)};
    for (const String& path : cases) {
      SCOPED_TRACE(StringToUtf8(path));
      ExpectFailure(container, path);
    }
  }
  // The file cannot be deleted while this handle is open, so it is closed before the fixture's
  // folder goes.
  CloseHandle(holder);
  RemoveDirectoryW(reinterpret_cast<LPCWSTR>(folderNamedJpg.c_str()));
  EXPECT_EQ(LiveComObjectCount(), baseline_);
}

TEST_F(WicBadInputTest, FailedDecoderStaysInItsSlotUntilTheNextLoadOfItsKind) {
  ImgContainer container;
  // 40 bytes hold the 8-byte signature, the 25-byte header chunk and 7 bytes of the next chunk, so
  // the header is intact and the picture data is missing.
  const String badPng =
      folder_.Write("bad.png", Bytes(files_[2].second.begin(), files_[2].second.begin() + 40));
  const String goodPng = folder_.Write("good.png", files_[2].second);
  const String goodJpg = folder_.Write("good.jpg", files_[0].second);
  Bitmap target;
  EXPECT_FALSE(container.DecoderSlotHeld(LoaderKind::Png));
  ASSERT_FALSE(container.LoadPicture(badPng, target));
  EXPECT_TRUE(container.DecoderSlotHeld(LoaderKind::Png));
  ASSERT_TRUE(container.LoadPicture(goodJpg, target));  // another kind leaves the PNG slot alone
  EXPECT_TRUE(container.DecoderSlotHeld(LoaderKind::Png));
  EXPECT_FALSE(container.DecoderSlotHeld(LoaderKind::Jpeg));
  // The next PNG load replaces the failed decoder and, as it succeeds, leaves the slot empty.
  ASSERT_TRUE(container.LoadPicture(goodPng, target));
  EXPECT_FALSE(container.DecoderSlotHeld(LoaderKind::Png));
  EXPECT_EQ(LiveComObjectCount(), baseline_);  // a successful load keeps nothing
}

TEST_F(WicBadInputTest, RepeatedLoadsKeepNoComReferences) {
  ImgContainer container;
  for (int round = 0; round < 20; ++round) {
    for (const auto& [ext, bytes] : files_) {
      Bitmap target;
      ASSERT_TRUE(container.LoadPicture(folder_.Write("again" + ext, bytes), target)) << ext;
    }
  }
  // The container is still alive here, so after 100 successful loads it must itself hold no COM
  // object.
  EXPECT_EQ(LiveComObjectCount(), baseline_);
}

}  // namespace
}  // namespace glimm
