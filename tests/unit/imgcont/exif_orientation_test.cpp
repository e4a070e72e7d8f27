/*
 * Checks that the orientation readers return 1 to 8 for a usable tag and 0 for everything else.
 * Inputs are assembled in memory: a TIFF structure is wrapped in an Exif segment or chunk, then in
 * a JPEG, PNG or WebP file. The damage tests first assert that the undamaged file gives its
 * orientation, so a later 0 can be put down to the changed bytes. The container tests run the
 * format's own reader and the dispatcher on the same file and expect them to agree.
 */
#include "imgcont/exif_orientation.h"

#include <gtest/gtest.h>

#include "byte_builders.h"

namespace glimm {
namespace {

using test::Bytes;

// An ordinary APP0 segment. Put in front of the Exif segment, it makes the reader step over a
// block by its length before it finds the tag.
const Bytes kJfif = test::JpegSegment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});

Bytes CameraJpeg(bool bigEndian, int orientation) {
  return test::JpegHead(
      {kJfif, test::ExifSegment(test::TiffStructure(bigEndian, test::CameraIfd(orientation)))});
}

TEST(ExifOrientationTest, EveryOrientationInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << (bigEndian ? "MM" : "II") << " orientation " << orientation);
      EXPECT_EQ(ReadJpegOrientation(CameraJpeg(bigEndian, orientation)), orientation);
    }
  }
}

// Each entry is tag, type, count and value. Tag 274 is the orientation, and type 3 is SHORT, so
// {274, 3, 1, 6} would be a usable one.
struct TagCase {
  const char* name;
  std::vector<test::IfdEntry> entries;
};

// A tag counts only as a single SHORT from 1 to 8. The value 1536 is 0x0600, which is 6 with its
// bytes swapped; it must be refused and not repaired.
TEST(ExifOrientationTest, UnusableTagsMeanNoTag) {
  const TagCase cases[] = {
      {"no orientation entry", {{271, 2, 6, 200}, {296, 3, 1, 2}}},
      {"empty IFD0", {}},
      {"value 0", {{274, 3, 1, 0}}},
      {"value 9", {{274, 3, 1, 9}}},
      {"value 1536 (6 in the other byte order)", {{274, 3, 1, 0x0600}}},
      {"LONG instead of SHORT", {{274, 4, 1, 6}}},
      {"two SHORTs", {{274, 3, 2, 6}}},
  };
  for (const TagCase& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (bigEndian ? " MM" : " II"));
      Bytes jpeg = test::JpegHead({kJfif, test::ExifSegment(test::TiffStructure(bigEndian, c.entries))});
      EXPECT_EQ(ReadJpegOrientation(jpeg), 0);
    }
  }
}

// Sets a big-endian 16-bit value at `at`.
void Poke16Be(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

TEST(ExifOrientationTest, DamagedBlocksMeanNoTag) {
  const Bytes tiff = test::TiffStructure(true, test::CameraIfd(6));
  const Bytes head = test::JpegHead({test::ExifSegment(tiff)});
  // The APP1 marker follows the two SOI bytes. Its marker and length take 4 bytes and the Exif
  // signature 6, so the TIFF structure starts at byte 12.
  const size_t app1 = 2, tiffStart = app1 + 4 + 6;
  // Skips the 8-byte TIFF header, the 2-byte entry count and one 12-byte entry, since the
  // orientation is the second entry here: 12 + 8 + 2 + 12 = 34.
  const size_t orientationEntry = tiffStart + 8 + 2 + 12;
  ASSERT_EQ(ReadJpegOrientation(head), 6);

  // The block ends inside IFD0, before the orientation entry, though the file goes on.
  Bytes shortBlock = head;
  // A segment length counts its own two bytes but not the marker. The value is 34 + 6 - 2 - 2 =
  // 36, so the block ends at byte 40, six bytes into the orientation entry.
  Poke16Be(shortBlock, app1 + 2, static_cast<uint32_t>(orientationEntry + 6 - app1 - 2));
  EXPECT_EQ(ReadJpegOrientation(shortBlock), 0);

  // The file ends inside the Exif block.
  for (size_t cut = app1 + 2; cut < app1 + 4 + 6 + tiff.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    EXPECT_EQ(ReadJpegOrientation(Bytes(head.begin(), head.begin() + static_cast<ptrdiff_t>(cut))), 0);
  }

  struct Damage {
    const char* name;
    size_t at;
    Bytes bytes;
  };
  // The structure is big-endian, so the replacement bytes are too. An offset of 4 would point into
  // the 8-byte header, and 0xFFFFFFF0 would wrap round if a small size were added to it in 32
  // bits.
  const Damage damages[] = {
      {"IFD0 offset past the block", tiffStart + 4, {0, 0, 1, 0}},
      {"IFD0 offset inside the header", tiffStart + 4, {0, 0, 0, 4}},
      {"IFD0 offset near 4 GiB", tiffStart + 4, {0xFF, 0xFF, 0xFF, 0xF0}},
      {"entry count past the block", tiffStart + 8, {0x10, 0x00}},
      {"entry count of 65535", tiffStart + 8, {0xFF, 0xFF}},
      {"byte order mark", tiffStart, {'M', 'I'}},
      {"magic number", tiffStart + 2, {0, 43}},
      {"Exif signature", app1 + 4, {'E', 'x', 'i', 'g'}},
      {"APP1 length below 2", app1 + 2, {0, 1}},
      {"APP1 length past the file", app1 + 2, {0xFF, 0xF0}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Each damage goes into a fresh copy, so the cases do not add up.
    Bytes damaged = head;
    std::copy(d.bytes.begin(), d.bytes.end(), damaged.begin() + static_cast<ptrdiff_t>(d.at));
    EXPECT_EQ(ReadJpegOrientation(damaged), 0);
  }
}

TEST(ExifOrientationTest, FirstExifBlockAmongSeveralApp1Blocks) {
  // XMP data also travels in APP1, so the marker alone does not identify an Exif block; the
  // signature after the length has to decide.
  const Bytes xmpHeader = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e',
                           '.', 'c', 'o', 'm', '/', 'x', 'a', 'p', '/', '1', '.', '0', '/', 0};
  Bytes xmp = xmpHeader;
  xmp.insert(xmp.end(), {'<', 'x', '/', '>'});
  const Bytes exif6 = test::ExifSegment(test::TiffStructure(false, test::CameraIfd(6)));
  const Bytes exif3 = test::ExifSegment(test::TiffStructure(true, test::CameraIfd(3)));
  EXPECT_EQ(ReadJpegOrientation(test::JpegHead({kJfif, test::JpegSegment(0xE1, xmp), exif6})), 6);
  // The two blocks disagree on purpose: 3 shows that the first one wins.
  EXPECT_EQ(ReadJpegOrientation(test::JpegHead({exif3, exif6})), 3);
  // Fill bytes before a marker are allowed.
  Bytes filled = test::JpegHead({kJfif, exif6});
  filled.insert(filled.begin() + 2, {0xFF, 0xFF});
  EXPECT_EQ(ReadJpegOrientation(filled), 6);
}

TEST(ExifOrientationTest, NothingOutsideTheHeaderOfAJpeg) {
  const Bytes exif6 = test::ExifSegment(test::TiffStructure(false, test::CameraIfd(6)));
  // An Exif block after the start of the scan is picture data, not a header block.
  Bytes late = test::JpegHead({kJfif});
  // The block goes in before the last two bytes, which puts it behind the scan header that ends
  // the search.
  late.insert(late.end() - 2, exif6.begin(), exif6.end());
  EXPECT_EQ(ReadJpegOrientation(late), 0);
  EXPECT_EQ(ReadJpegOrientation(test::JpegHead({kJfif})), 0);
  // Not a JPEG: a bare TIFF structure, or an Exif block without SOI before it.
  const Bytes tiff = test::TiffStructure(false, test::CameraIfd(6));
  EXPECT_EQ(ReadJpegOrientation(tiff), 0);
  EXPECT_EQ(ReadJpegOrientation(exif6), 0);
  EXPECT_EQ(ReadJpegOrientation({}), 0);
  // The same bytes give 6 when read as TIFF, so the 0 for them above comes from the missing JPEG
  // wrapper and not from a bad structure.
  EXPECT_EQ(ReadTiffOrientation(tiff), 6);
}

// A lossless WebP bitstream stand-in of odd length: the chunk after it starts behind a pad byte.
const Bytes kVp8l = {0x2F, 0, 0, 0, 0};

// PNG and WebP normally hold the bare TIFF structure. With `prefixed` set, the six signature bytes
// known from JPEG come first, a form the WebP reader must accept as well.
Bytes ExifPayload(bool bigEndian, int orientation, bool prefixed = false) {
  Bytes payload = prefixed ? Bytes{'E', 'x', 'i', 'f', 0, 0} : Bytes{};
  const Bytes tiff = test::TiffStructure(bigEndian, test::CameraIfd(orientation));
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  return payload;
}

// A PNG file with `exif` as eXIf chunk before or after its picture data.
Bytes TaggedPng(const Bytes& exif, bool afterData) {
  if (!afterData) return test::PngFile(4, 2, 8, 2, {{"sRGB", {0}}, {"eXIf", exif}});
  Bytes png = test::PngFile(4, 2, 8, 2, {{"sRGB", {0}}});
  Bytes tail;
  test::PngChunk(tail, "eXIf", exif);
  // IEND has no data, so it takes 12 bytes: length, type and checksum of 4 bytes each.
  png.insert(png.end() - 12, tail.begin(), tail.end());  // between IDAT and IEND
  return png;
}

TEST(ContainerOrientationTest, EveryOrientationInPngAndWebp) {
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << (bigEndian ? "MM" : "II") << " orientation " << orientation);
      const Bytes exif = ExifPayload(bigEndian, orientation);
      const struct {
        const char* name;
        Bytes file;
        int (*reader)(ByteView);
      } cases[] = {
          {"PNG, eXIf before the data", TaggedPng(exif, false), ReadPngOrientation},
          {"PNG, eXIf after the data", TaggedPng(exif, true), ReadPngOrientation},
          {"WebP", test::WebpFile({{"VP8X", Bytes(10, 0)}, {"VP8L", kVp8l}, {"EXIF", exif}}),
           ReadWebpOrientation},
          {"WebP, Exif prefix",
           test::WebpFile({{"VP8L", kVp8l}, {"EXIF", ExifPayload(bigEndian, orientation, true)}}),
           ReadWebpOrientation},
      };
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reader(c.file), orientation);
        EXPECT_EQ(ReadContainerOrientation(c.file), orientation);
      }
    }
  }
}

// The two chunks differ in value and in byte order, so the result tells which one was read.
TEST(ContainerOrientationTest, OnlyTheFirstExifChunkCounts) {
  const Bytes png =
      test::PngFile(4, 2, 8, 2, {{"eXIf", ExifPayload(false, 3)}, {"eXIf", ExifPayload(true, 6)}});
  EXPECT_EQ(ReadPngOrientation(png), 3);
  const Bytes webp = test::WebpFile({{"EXIF", ExifPayload(true, 8)}, {"EXIF", ExifPayload(false, 6)}});
  EXPECT_EQ(ReadWebpOrientation(webp), 8);
}

TEST(ContainerOrientationTest, DamagedOrForeignFilesMeanNoTag) {
  const Bytes exif6 = ExifPayload(false, 6);
  const Bytes png = TaggedPng(exif6, false);
  const Bytes webp = test::WebpFile({{"VP8L", kVp8l}, {"EXIF", exif6}});
  ASSERT_EQ(ReadPngOrientation(png), 6);
  ASSERT_EQ(ReadWebpOrientation(webp), 6);

  Bytes afterEnd = test::PngFile(4, 2, 8, 2);
  test::PngChunk(afterEnd, "eXIf", exif6);  // behind IEND: not part of the picture
  Bytes pngLength = png;
  // The signature takes 8 bytes and IHDR 25 (4 + 4 + 13 + 4), so this is the high byte of the next
  // chunk's big-endian length: 1 becomes 0x7F000001.
  pngLength[8 + 25] = 0x7F;  // the sRGB chunk claims far more bytes than the file has
  Bytes webpSize = webp;
  // The RIFF header takes 12 bytes and the chunk name 4. Sizes are little-endian here, so the high
  // byte is the fourth: 5 becomes 0x7F000005.
  webpSize[12 + 4 + 3] = 0x7F;  // the VP8L chunk claims far more bytes than the file has
  Bytes noSignature = png;
  noSignature[1] = 'Q';
  Bytes notWebp = webp;
  // Byte 8 starts the form type behind the RIFF name and size, so the file stays a RIFF file of
  // another kind.
  notWebp[8] = 'A';

  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"PNG with eXIf behind IEND", afterEnd},
      {"PNG chunk length past the end", pngLength},
      {"WebP chunk size past the end", webpSize},
      {"PNG without its signature", noSignature},
      {"RIFF file that is not WebP", notWebp},
      {"PNG without eXIf", test::PngFile(4, 2, 8, 2, {{"tEXt", {'a', 0, 'b'}}})},
      {"WebP without EXIF", test::WebpFile({{"VP8L", kVp8l}})},
      {"eXIf holding no TIFF structure", TaggedPng({'E', 'x', 'i', 'f', 0, 0}, false)},
      {"bare TIFF structure", exif6},
      {"nothing", {}},
  };
  // Every file goes to both readers, so each reader must also turn down the other format.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPngOrientation(c.file), 0);
    EXPECT_EQ(ReadWebpOrientation(c.file), 0);
    EXPECT_EQ(ReadContainerOrientation(c.file), 0);
  }

  // A file cut anywhere before the end of its Exif block.
  for (const Bytes* file : {&png, &webp}) {
    const size_t exifEnd = file == &png ? png.size() - 12 - 12 - 4 : webp.size();
    for (size_t cut = 0; cut < exifEnd; ++cut) {
      SCOPED_TRACE(testing::Message() << (file == &png ? "PNG" : "WebP") << " cut at " << cut);
      // The view is shortened while the whole file stays in memory behind it. A reader that went
      // past the view's length would find the tag and return 6.
      EXPECT_EQ(ReadContainerOrientation(ByteView(file->data(), cut)), 0);
    }
  }
}

// A JPEG keeps its own reading through the dispatcher.
TEST(ContainerOrientationTest, JpegGoesToTheJpegReader) {
  // The dispatcher has to recognise the format from the bytes; the PNG and WebP readers find
  // nothing in the same file.
  EXPECT_EQ(ReadContainerOrientation(CameraJpeg(true, 5)), 5);
  EXPECT_EQ(ReadPngOrientation(CameraJpeg(true, 5)), 0);
  EXPECT_EQ(ReadWebpOrientation(CameraJpeg(true, 5)), 0);
}

}  // namespace
}  // namespace glimm
