// The Exif reader of the date taken, the camera and the GPS position over arbitrary bytes: no read
// outside the input, every field it gives within its range (a real date, a position on the Earth,
// a short name without control characters), fields that only depend on bytes it checked, and the
// same reading of a TIFF structure whether it comes bare or inside a JPEG's Exif block, a PNG's
// eXIf chunk or a WebP's EXIF chunk.

#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "imgcont/photo_facts.h"

namespace {

using glimm::ByteView;
using glimm::PhotoFacts;

void PutBig32(std::vector<uint8_t>& b, size_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void PutLittle32(std::vector<uint8_t>& b, size_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(v >> s));
}

std::vector<uint8_t> AsJpegExifBlock(ByteView tiff) {
  const size_t length = tiff.size() + 2 + 6;
  std::vector<uint8_t> file = {
      0xFF, 0xD8, 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 'E', 'x',
      'i',  'f',  0,    0};
  file.insert(file.end(), tiff.begin(), tiff.end());
  return file;
}

std::vector<uint8_t> AsPngExifChunk(ByteView tiff) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutBig32(file, tiff.size());
  file.insert(file.end(), {'e', 'X', 'I', 'f'});
  file.insert(file.end(), tiff.begin(), tiff.end());
  PutBig32(file, 0);  // CRC
  return file;
}

std::vector<uint8_t> AsWebpExifChunk(ByteView tiff) {
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  PutLittle32(file, 4 + 8 + tiff.size() + (tiff.size() & 1));
  file.insert(file.end(), {'W', 'E', 'B', 'P', 'E', 'X', 'I', 'F'});
  PutLittle32(file, tiff.size());
  file.insert(file.end(), tiff.begin(), tiff.end());
  if (tiff.size() & 1) file.push_back(0);
  return file;
}

bool SameDate(const std::optional<glimm::LocalDateTime>& a, const std::optional<glimm::LocalDateTime>& b) {
  if (!a || !b) return !a && !b;
  return a->year == b->year && a->month == b->month && a->day == b->day && a->hour == b->hour &&
         a->minute == b->minute && a->second == b->second;
}

bool SameFacts(const PhotoFacts& a, const PhotoFacts& b) {
  const bool samePosition = a.position && b.position ? a.position->latitude == b.position->latitude &&
                                                           a.position->longitude == b.position->longitude
                                                     : !a.position && !b.position;
  return SameDate(a.taken, b.taken) && a.camera == b.camera && samePosition;
}

void CheckRanges(const PhotoFacts& facts) {
  if (const auto& t = facts.taken) {
    FUZZ_CHECK(t->year >= 1800 && t->year <= 9999 && t->month >= 1 && t->month <= 12 && t->day >= 1 &&
               t->day <= 31 && t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 &&
               t->second >= 0 && t->second <= 59);
  }
  if (const auto& p = facts.position) {
    FUZZ_CHECK(std::isfinite(p->latitude) && std::isfinite(p->longitude));
    FUZZ_CHECK(std::abs(p->latitude) <= 90 && std::abs(p->longitude) <= 180);
  }
  // Make and Model of at most 128 bytes each and a space between them.
  FUZZ_CHECK(facts.camera.size() <= 2 * 128 + 1);
  for (char16_t c : facts.camera) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
  FUZZ_CHECK(facts.camera.empty() || (facts.camera.front() != u' ' && facts.camera.back() != u' '));
  FUZZ_CHECK(!facts.fileWritten && facts.place.empty());  // never from the bytes
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView bytes(data, size);
  const PhotoFacts tiff = glimm::ReadTiffPhotoFacts(bytes);
  CheckRanges(tiff);
  const PhotoFacts container = glimm::ReadContainerPhotoFacts(bytes);
  CheckRanges(container);

  // Fields that were found lay inside the input: bytes after its end change none of them.
  std::vector<uint8_t> longer(bytes.begin(), bytes.end());
  longer.insert(longer.end(), {'M', 'M', 0, 42, 0, 0, 0, 8, 0xFF, 0xFF, 0x01, 0x10, 0, 2, 0, 0});
  const PhotoFacts more = glimm::ReadTiffPhotoFacts(longer);
  // A date stays found; it may give way to one of the tags read before it, now inside the bytes.
  if (tiff.taken) FUZZ_CHECK(more.taken);
  // The camera joins two fields: the one found stays, the other may come from the bytes added.
  if (!tiff.camera.empty()) FUZZ_CHECK(more.camera.find(tiff.camera) != glimm::String::npos);
  if (tiff.position) FUZZ_CHECK(more.position && more.position->latitude == tiff.position->latitude);

  // The input as the TIFF structure of each container's Exif block, when it fits in one.
  if (size <= 0xFFFF - 2 - 6)
    FUZZ_CHECK(SameFacts(glimm::ReadContainerPhotoFacts(AsJpegExifBlock(bytes)), tiff));
  FUZZ_CHECK(SameFacts(glimm::ReadContainerPhotoFacts(AsPngExifChunk(bytes)), tiff));
  const bool prefixed = size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0;
  const PhotoFacts webpTiff = prefixed ? glimm::ReadTiffPhotoFacts(bytes.subspan(6)) : tiff;
  FUZZ_CHECK(SameFacts(glimm::ReadContainerPhotoFacts(AsWebpExifChunk(bytes)), webpTiff));

  // Dates on their own: a date read is a real one.
  const std::optional<glimm::LocalDateTime> date =
      glimm::ParseExifDateTime(bytes.first(std::min<size_t>(size, 32)));
  if (date) CheckRanges(PhotoFacts{date, std::nullopt, {}, std::nullopt, {}});
  return 0;
}
