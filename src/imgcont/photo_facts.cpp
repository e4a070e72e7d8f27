#include "imgcont/photo_facts.h"

#include <cmath>
#include <cstring>

#include "imgcont/container_walk.h"
#include "imgcont/tiff_walk.h"

namespace glimm {

namespace {

// Tags of IFD0.
constexpr uint16_t kMakeTag = 0x010F;
constexpr uint16_t kModelTag = 0x0110;
constexpr uint16_t kDateTimeTag = 0x0132;
constexpr uint16_t kExifIfdTag = 0x8769;
constexpr uint16_t kGpsIfdTag = 0x8825;
// Tags of the Exif directory.
constexpr uint16_t kDateTimeOriginalTag = 0x9003;
constexpr uint16_t kDateTimeDigitizedTag = 0x9004;
// Tags of the GPS directory.
constexpr uint16_t kLatitudeRefTag = 1;
constexpr uint16_t kLatitudeTag = 2;
constexpr uint16_t kLongitudeRefTag = 3;
constexpr uint16_t kLongitudeTag = 4;

// A camera name longer than this is not a name but damage.
constexpr size_t kMaxNameBytes = 128;

std::optional<size_t> Entry(const TiffBytes& tiff, std::optional<uint32_t> ifd, uint16_t tag) {
  if (!ifd) return std::nullopt;
  return FindIfdEntry(tiff, *ifd, tag);
}

std::optional<uint32_t> SubDirectory(const TiffBytes& tiff, uint32_t ifd0, uint16_t tag) {
  const std::optional<size_t> entry = FindIfdEntry(tiff, ifd0, tag);
  return entry ? EntryOffset(tiff, *entry) : std::nullopt;
}

std::optional<LocalDateTime> DateOf(const TiffBytes& tiff, std::optional<uint32_t> ifd, uint16_t tag) {
  const std::optional<size_t> entry = Entry(tiff, ifd, tag);
  if (!entry) return std::nullopt;
  const std::optional<ByteView> text = EntryAscii(tiff, *entry);
  return text ? ParseExifDateTime(*text) : std::nullopt;
}

// An ASCII value up to its first NUL, without trailing blanks and with control characters
// dropped; empty when absent or too long to be a name.
String NameOf(const TiffBytes& tiff, uint32_t ifd, uint16_t tag) {
  const std::optional<size_t> entry = FindIfdEntry(tiff, ifd, tag);
  if (!entry) return {};
  const std::optional<ByteView> bytes = EntryAscii(tiff, *entry);
  if (!bytes) return {};
  std::string text;
  for (uint8_t c : *bytes) {
    if (c == 0) break;
    if (c >= 0x20 && c != 0x7F) text += static_cast<char>(c);
  }
  if (text.size() > kMaxNameBytes) return {};
  return Trim(Utf8ToString(text));
}

String CameraOf(const TiffBytes& tiff, uint32_t ifd0) {
  const String make = NameOf(tiff, ifd0, kMakeTag);
  const String model = NameOf(tiff, ifd0, kModelTag);
  if (model.empty()) return make;
  if (make.empty() ||
      (model.size() >= make.size() && EqualsIgnoreCase(StringView(model).substr(0, make.size()), make)))
    return model;
  return make + u" " + model;
}

// Degrees from three rationals (degrees, minutes, seconds); nothing for another type or count,
// or a zero denominator.
std::optional<double> DegreesOf(const TiffBytes& tiff, uint32_t gps, uint16_t tag) {
  const std::optional<size_t> entry = FindIfdEntry(tiff, gps, tag);
  if (!entry || EntryType(tiff, *entry) != kTiffTypeRational || EntryCount(tiff, *entry) != 3)
    return std::nullopt;
  const std::optional<ByteView> values = EntryValues(tiff, *entry, 8);
  if (!values) return std::nullopt;
  const size_t at = static_cast<size_t>(values->data() - tiff.Bytes().data());
  double degrees = 0, unit = 1;
  for (size_t i = 0; i < 3; ++i, unit *= 60) {
    const uint32_t numerator = tiff.U32(at + i * 8), denominator = tiff.U32(at + i * 8 + 4);
    if (denominator == 0) return std::nullopt;
    degrees += static_cast<double>(numerator) / denominator / unit;
  }
  return degrees;
}

// The sign a reference gives: +1 for `positive`, -1 for `negative`, 0 for anything else.
int SignOf(const TiffBytes& tiff, uint32_t gps, uint16_t tag, char positive, char negative) {
  const std::optional<size_t> entry = FindIfdEntry(tiff, gps, tag);
  if (!entry) return 0;
  const std::optional<ByteView> text = EntryAscii(tiff, *entry);
  if (!text || text->empty()) return 0;
  if (text->size() > 1 && (*text)[1] != 0) return 0;  // "N" alone, with or without its NUL
  if ((*text)[0] == positive) return 1;
  if ((*text)[0] == negative) return -1;
  return 0;
}

std::optional<GeoPosition> PositionOf(const TiffBytes& tiff, uint32_t ifd0) {
  const std::optional<uint32_t> gps = SubDirectory(tiff, ifd0, kGpsIfdTag);
  if (!gps) return std::nullopt;
  const int latitudeSign = SignOf(tiff, *gps, kLatitudeRefTag, 'N', 'S');
  const int longitudeSign = SignOf(tiff, *gps, kLongitudeRefTag, 'E', 'W');
  const std::optional<double> latitude = DegreesOf(tiff, *gps, kLatitudeTag);
  const std::optional<double> longitude = DegreesOf(tiff, *gps, kLongitudeTag);
  if (latitudeSign == 0 || longitudeSign == 0 || !latitude || !longitude) return std::nullopt;
  if (!(*latitude <= 90) || !(*longitude <= 180)) return std::nullopt;
  return GeoPosition{latitudeSign * *latitude, longitudeSign * *longitude};
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int NumberAt(ByteView text, size_t at, size_t digits) {
  int value = 0;
  for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The Exif block of a JPEG (APP1 "Exif\0\0"), PNG (eXIf) or WebP (EXIF) file, or a TIFF file itself.
std::optional<ByteView> FindExifBlock(ByteView file) {
  std::optional<ByteView> block;
  if (IsJpegFile(file)) {
    ForEachJpegSegment(file, [&](uint8_t marker, ByteView payload) {
      if (marker != 0xE1 || !BytesStartWith(payload, "Exif\0\0", 6)) return true;
      block = payload.subspan(6);
      return false;
    });
  } else if (IsPngFile(file)) {
    ForEachPngChunk(file, [&](const uint8_t* type, ByteView data) {
      if (std::memcmp(type, "eXIf", 4) == 0) {
        block = data;
        return false;
      }
      return std::memcmp(type, "IEND", 4) != 0;
    });
  } else if (IsWebpFile(file)) {
    ForEachWebpChunk(file, [&](const uint8_t* fourCc, ByteView data) {
      if (std::memcmp(fourCc, "EXIF", 4) != 0) return true;
      block = BytesStartWith(data, "Exif\0\0", 6) ? data.subspan(6) : data;
      return false;
    });
  } else if (OpenTiff(file)) {
    block = file;
  }
  return block;
}

}  // namespace

std::optional<LocalDateTime> ParseExifDateTime(ByteView text) {
  size_t size = text.size();
  while (size > 0 && (text[size - 1] == 0 || text[size - 1] == ' ')) --size;
  // "YYYY:MM:DD HH:MM:SS": digits everywhere but at the separators.
  static constexpr char kShape[] = "dddd:dd:dd dd:dd:dd";
  if (size != sizeof kShape - 1) return std::nullopt;
  for (size_t i = 0; i < size; ++i) {
    const bool digit = kShape[i] == 'd';
    if (digit != IsDigit(text[i])) return std::nullopt;
    if (!digit && text[i] != kShape[i]) return std::nullopt;
  }
  LocalDateTime t;
  t.year = NumberAt(text, 0, 4);
  t.month = NumberAt(text, 5, 2);
  t.day = NumberAt(text, 8, 2);
  t.hour = NumberAt(text, 11, 2);
  t.minute = NumberAt(text, 14, 2);
  t.second = NumberAt(text, 17, 2);
  // Photographs began in the nineteenth century.
  if (t.year < 1800 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

PhotoFacts ReadTiffPhotoFacts(ByteView bytes) {
  PhotoFacts facts;
  const std::optional<TiffBytes> tiff = OpenTiff(bytes);
  if (!tiff) return facts;
  const uint32_t ifd0 = FirstIfdOffset(*tiff);
  const std::optional<uint32_t> exif = SubDirectory(*tiff, ifd0, kExifIfdTag);
  facts.taken = DateOf(*tiff, exif, kDateTimeOriginalTag);
  if (!facts.taken) facts.taken = DateOf(*tiff, exif, kDateTimeDigitizedTag);
  if (!facts.taken) facts.taken = DateOf(*tiff, ifd0, kDateTimeTag);
  facts.camera = CameraOf(*tiff, ifd0);
  facts.position = PositionOf(*tiff, ifd0);
  return facts;
}

PhotoFacts ReadContainerPhotoFacts(ByteView file) {
  const std::optional<ByteView> block = FindExifBlock(file);
  return block ? ReadTiffPhotoFacts(*block) : PhotoFacts{};
}

}  // namespace glimm
