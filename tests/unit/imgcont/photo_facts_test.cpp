#include "imgcont/photo_facts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "byte_builders.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::Bytes;
using test::IfdEntry;

std::string DateText(const std::optional<LocalDateTime>& t) {
  if (!t) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour,
                t->minute, t->second);
  return text;
}

Bytes ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small picture made by ImageMagick and tagged by exiftool with `tags` (exiftool's own syntax;
// "#=" writes a value as it stands, without exiftool's checks).
Bytes TaggedPicture(const test::TempFolder& folder, const std::string& kind, const std::string& tags) {
  const std::filesystem::path file = folder.path() / ("photo." + kind);
  std::filesystem::remove(file);
  const std::string make = "convert -size 8x8 xc:red '" + file.string() + "'";
  const std::string tag = "exiftool -q -q -overwrite_original " + tags + " '" + file.string() + "'";
  EXPECT_EQ(std::system(make.c_str()), 0) << make;
  EXPECT_EQ(std::system(tag.c_str()), 0) << tag;
  return ReadAll(file);
}

struct FileCase {
  const char* kind;
  const char* tags;
  const char* taken;
  const char* camera;
  double latitude, longitude;  // NAN: no position
};

const FileCase kFileCases[] = {
    // Date taken: DateTimeOriginal, else DateTimeDigitized (CreateDate), else DateTime (ModifyDate).
    {"jpg",
     "'-DateTimeOriginal=2008:01:22 03:28:22' '-CreateDate=2009:02:03 04:05:06' '-ModifyDate=2010:03:04 "
     "05:06:07'",
     "2008-01-22 03:28:22", "", NAN, NAN},
    {"jpg", "'-CreateDate=2009:02:03 04:05:06' '-ModifyDate=2010:03:04 05:06:07'", "2009-02-03 04:05:06", "",
     NAN, NAN},
    {"jpg", "'-ModifyDate=2010:03:04 05:06:07'", "2010-03-04 05:06:07", "", NAN, NAN},
    {"jpg", "'-DateTimeOriginal#=0000:00:00 00:00:00' '-ModifyDate=2010:03:04 05:06:07'",
     "2010-03-04 05:06:07", "", NAN, NAN},
    {"jpg", "'-DateTimeOriginal#=2021:13:45 25:61:00'", "none", "", NAN, NAN},
    {"jpg", "'-DateTimeOriginal#=2019:02:29 10:00:00'", "none", "", NAN, NAN},  // not a leap year
    {"jpg", "'-DateTimeOriginal#=    :  :     :  :  '", "none", "", NAN, NAN},  // unknown, as Exif writes it
    {"jpg", "'-DateTimeOriginal=2020:02:29 23:59:59' '-OffsetTimeOriginal=+09:00' '-SubSecTimeOriginal=123'",
     "2020-02-29 23:59:59", "", NAN, NAN},
    // Camera: Make in front only when Model does not begin with it; blanks trimmed.
    {"jpg", "-Make=Canon '-Model=Canon EOS 350D'", "none", "Canon EOS 350D", NAN, NAN},
    {"jpg", "'-Make=KONICA MINOLTA' '-Model=DiMAGE Z5'", "none", "KONICA MINOLTA DiMAGE Z5", NAN, NAN},
    {"jpg", "'-Make#=NIKON CORPORATION' '-Model#=NIKON D70'", "none", "NIKON CORPORATION NIKON D70", NAN,
     NAN},
    {"jpg", "'-Make#=SONY    ' '-Model#=DSC-RX100M4   '", "none", "SONY DSC-RX100M4", NAN, NAN},
    {"jpg", "'-Make#=canon' '-Model#=Canon PowerShot G7'", "none", "Canon PowerShot G7", NAN, NAN},
    {"jpg", "'-Model=iPhone 12'", "none", "iPhone 12", NAN, NAN},
    {"jpg", "-Make=Apple", "none", "Apple", NAN, NAN},
    // Position: the four hemispheres; a reference other than N, S, E, W gives none.
    {"jpg", "-GPSLatitude=35.0116 -GPSLatitudeRef=N -GPSLongitude=135.7681 -GPSLongitudeRef=E", "none", "",
     35.0116, 135.7681},
    {"jpg", "-GPSLatitude=33.8688 -GPSLatitudeRef=S -GPSLongitude=151.2093 -GPSLongitudeRef=E", "none", "",
     -33.8688, 151.2093},
    {"jpg", "-GPSLatitude=40.7128 -GPSLatitudeRef=N -GPSLongitude=74.006 -GPSLongitudeRef=W", "none", "",
     40.7128, -74.006},
    {"jpg", "-GPSLatitude=35.5 '-GPSLatitudeRef#=X' -GPSLongitude=135 -GPSLongitudeRef=E", "none", "", NAN,
     NAN},
    {"jpg", "-GPSLatitude=35.5 -GPSLatitudeRef=N", "none", "", NAN, NAN},  // no longitude
    // The same Exif in the other containers that carry it.
    {"png",
     "'-DateTimeOriginal=2008:01:22 03:28:22' -Make=Canon '-Model=Canon EOS 350D' -GPSLatitude=35.0116 "
     "-GPSLatitudeRef=N -GPSLongitude=135.7681 -GPSLongitudeRef=E",
     "2008-01-22 03:28:22", "Canon EOS 350D", 35.0116, 135.7681},
    {"tif",
     "'-DateTimeOriginal=2008:01:22 03:28:22' -Make=Canon '-Model=Canon EOS 350D' -GPSLatitude=35.0116 "
     "-GPSLatitudeRef=N -GPSLongitude=135.7681 -GPSLongitudeRef=E",
     "2008-01-22 03:28:22", "Canon EOS 350D", 35.0116, 135.7681},
    {"webp",
     "'-DateTimeOriginal=2008:01:22 03:28:22' -Make=Canon '-Model=Canon EOS 350D' -GPSLatitude=35.0116 "
     "-GPSLatitudeRef=N -GPSLongitude=135.7681 -GPSLongitudeRef=E",
     "2008-01-22 03:28:22", "Canon EOS 350D", 35.0116, 135.7681},
};

void ExpectFacts(const PhotoFacts& facts, const char* taken, const char* camera, double latitude,
                 double longitude) {
  EXPECT_EQ(DateText(facts.taken), taken);
  EXPECT_EQ(StringToUtf8(facts.camera), camera);
  if (std::isnan(latitude)) {
    EXPECT_FALSE(facts.position);
  } else {
    ASSERT_TRUE(facts.position);
    EXPECT_NEAR(facts.position->latitude, latitude, 1e-4);
    EXPECT_NEAR(facts.position->longitude, longitude, 1e-4);
  }
}

TEST(PhotoFactsTest, FilesWrittenByExiftool) {
  test::TempFolder folder;
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.tags);
    ExpectFacts(ReadContainerPhotoFacts(TaggedPicture(folder, c.kind, c.tags)), c.taken, c.camera, c.latitude,
                c.longitude);
  }
}

// Photos from real cameras that the desktop background packages ship.
TEST(PhotoFactsTest, RealCameraPhotos) {
  const struct {
    const char* file;
    const char* taken;
    const char* camera;
  } cases[] = {
      {"/usr/share/backgrounds/mate/nature/Blinds.jpg", "2008-01-22 03:28:22", "Canon EOS 350D DIGITAL"},
      {"/usr/share/backgrounds/mate/nature/Dune.jpg", "2007-08-06 10:29:13", "Canon EOS DIGITAL REBEL"},
      {"/usr/share/backgrounds/mate/nature/Wood.jpg", "2008-04-19 13:43:16", "KONICA MINOLTA DiMAGE Z5"},
      {"/usr/share/backgrounds/mate/abstract/Elephants_3840x2160.jpg", "2020-02-19 16:35:05",
       "SONY DSC-RX100M4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes file = ReadAll(c.file);
    ASSERT_FALSE(file.empty());
    ExpectFacts(ReadContainerPhotoFacts(file), c.taken, c.camera, NAN, NAN);
  }
}

// IFD0, the Exif directory and the GPS directory one after another, and the bytes of the values
// after them: an entry whose value is kData + n points n bytes into `data`.
constexpr uint32_t kData = 0xFFFE0000u;

Bytes Structure(const std::vector<IfdEntry>& ifd0, const std::vector<IfdEntry>& exif,
                const std::vector<IfdEntry>& gps, const Bytes& data) {
  std::vector<std::vector<IfdEntry>> directories = {ifd0, exif, gps};
  uint32_t end = 8;
  for (const auto& d : directories) end += 2 + 12 * static_cast<uint32_t>(d.size()) + 4;
  for (auto& d : directories)
    for (IfdEntry& e : d)
      if (e.value >= kData && e.value < kData + 0x10000) e.value = end + (e.value - kData);
  Bytes b = test::TiffDirectories(false, directories);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes Rationals(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) test::Put32Le(b, v);
  return b;
}

const IfdEntry kExifLink{0x8769, 4, 1, test::TiffDirectoryRef(1)};
const IfdEntry kGpsLink{0x8825, 4, 1, test::TiffDirectoryRef(2)};
// "N\0" and "E\0" in the value field (high byte first).
const IfdEntry kNorth{1, 2, 2, 0x4E000000}, kEast{3, 2, 2, 0x45000000};

TEST(PhotoFactsTest, DamagedFieldsAreLeftOutAndTheRestIsRead) {
  const Bytes date = {'2', '0', '0', '8', ':', '0', '1', ':', '2', '2',
                      ' ', '0', '3', ':', '2', '8', ':', '2', '2', 0};
  Bytes data = date;                                                                   // +0: a date
  const Bytes degrees = Rationals({35, 1, 0, 1, 4176, 100, 135, 1, 46, 1, 516, 100});  // +20: two triples
  data.insert(data.end(), degrees.begin(), degrees.end());
  const Bytes zero = Rationals({35, 0, 0, 1, 0, 1});  // +68: a zero denominator
  data.insert(data.end(), zero.begin(), zero.end());
  const IfdEntry original{0x9003, 2, 20, kData};
  const IfdEntry latitude{2, 5, 3, kData + 20}, longitude{4, 5, 3, kData + 44};
  struct Case {
    const char* name;
    std::vector<IfdEntry> ifd0, exif, gps;
    const char* taken;
    const char* camera;
    bool position;
  } cases[] = {
      {"everything sound",
       {kExifLink, kGpsLink},
       {original},
       {kNorth, latitude, kEast, longitude},
       "2008-01-22 03:28:22",
       "",
       true},
      {"zero denominator",
       {kExifLink, kGpsLink},
       {original},
       {kNorth, {2, 5, 3, kData + 68}, kEast, longitude},
       "2008-01-22 03:28:22",
       "",
       false},
      {"two rationals", {kGpsLink}, {}, {kNorth, {2, 5, 2, kData + 20}, kEast, longitude}, "none", "", false},
      {"rationals past the end",
       {kGpsLink},
       {},
       {kNorth, {2, 5, 3, kData + 80}, kEast, longitude},
       "none",
       "",
       false},
      {"count that overflows",
       {kGpsLink},
       {},
       {kNorth, {2, 5, 0x20000003, kData + 20}, kEast, longitude},
       "none",
       "",
       false},
      {"reference \"NN\"",
       {kGpsLink},
       {},
       {{1, 2, 3, 0x4E4E0000}, latitude, kEast, longitude},
       "none",
       "",
       false},
      {"date as SHORT", {kExifLink}, {{0x9003, 3, 1, 2008}}, {}, "none", "", false},
      {"date past the end", {kExifLink}, {{0x9003, 2, 20, kData + 200}}, {}, "none", "", false},
      {"ASCII count that overflows", {{0x0110, 2, 0xFFFFFFFF, kData}}, {}, {}, "none", "", false},
      {"model of the date's bytes", {{0x0110, 2, 20, kData}}, {}, {}, "none", "2008:01:22 03:28:22", false},
      {"Exif directory past the end", {{0x8769, 4, 1, 0x7FFFFFF0}}, {}, {}, "none", "", false},
      // The Exif link points at IFD0 itself: read once, no loop.
      {"Exif directory is IFD0",
       {{0x8769, 4, 1, 8}, {0x0132, 2, 20, kData}},
       {},
       {},
       "2008-01-22 03:28:22",
       "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFacts(ReadTiffPhotoFacts(Structure(c.ifd0, c.exif, c.gps, data)), c.taken, c.camera,
                c.position ? 35.0116 : NAN, 135.7681);
  }
}

TEST(PhotoFactsTest, ExifDatesAndTheirRange) {
  const struct {
    const char* text;
    const char* taken;
  } cases[] = {
      {"2008:01:22 03:28:22", "2008-01-22 03:28:22"},
      {"2000:02:29 00:00:00", "2000-02-29 00:00:00"},
      {"1900:02:29 00:00:00", "none"},
      {"1799:12:31 23:59:59", "none"},
      {"2008:04:31 12:00:00", "none"},
      {"2008:01:22 24:00:00", "none"},
      {"2008:01:22 03:28:60", "none"},
      {"2008-01-22 03:28:22", "none"},
      {"2008:01:22", "none"},
      {"2008:01:22 03:28:22 extra", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text(c.text);
    EXPECT_EQ(
        DateText(ParseExifDateTime(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()))),
        c.taken);
  }
}

}  // namespace
}  // namespace glimm
