/*
 * Works out how a picture file's colour numbers are meant by walking its container and gathering
 * profile chunks, gamma, chromaticities or Exif marks. Each reader starts from SrgbTag() and
 * overwrites only what the file states, so a damaged or silent file still yields a usable curve
 * and primaries. The walk callbacks mostly collect, and the JPEG and PNG readers decide after the
 * walk, because a later block can overrule an earlier one. An embedded profile goes through
 * TakeProfile, whose success shows only in the tag's kind.
 */
#include "imgcont/colour_tag.h"

#include <cstring>
#include <map>
#include <string>

#include "imgcont/icc_profile.h"
#include "imgcont/container_walk.h"
#include "imgcont/tiff_walk.h"

namespace glimm {

namespace {

constexpr char kIccMark[] = "ICC_PROFILE";  // with its NUL: 12 bytes
// sizeof counts the NUL, so in an APP2 payload the chunk number is byte 12, the count byte 13 and
// the profile data starts at byte 14.
constexpr size_t kIccMarkBytes = sizeof kIccMark;

constexpr uint16_t kExifIfdPointer = 0x8769;
constexpr uint16_t kColorSpaceTag = 0xA001;
constexpr uint16_t kInteropIfdPointer = 0xA005;
constexpr uint16_t kInteropIndexTag = 0x0001;
constexpr uint16_t kColorSpaceUncalibrated = 0xFFFF;

String Text(const std::string& ascii) { return Utf8ToString(ascii); }

// Takes `bytes` as the file's profile when they read as one; otherwise notes why not.
void TakeProfile(FileColourTag& tag, std::vector<uint8_t> bytes) {
  String why;
  if (!ReadIccProfile(bytes, &why)) {
    // The kind is left as it was, so the caller can go on to weaker evidence while the reason is
    // kept.
    tag.problem = u"embedded ICC profile unusable: " + why;
    return;
  }
  tag.kind = FileColourTag::Kind::Profile;
  tag.profile = std::move(bytes);
}

// Joins the APP2 chunks, each "ICC_PROFILE\0", its number (from 1) and the count, in number
// order. Empty with a reason when a chunk is missing, repeated or numbered outside the count.
std::vector<uint8_t> JoinIccChunks(const std::vector<ByteView>& chunks, String* why) {
  // The list must not be empty, and each chunk needs at least 14 bytes, which ReadJpegColourTag
  // has checked. The first chunk's count is the one the others must match.
  const int count = chunks.front()[kIccMarkBytes + 1];
  std::map<int, ByteView> bySequence;
  for (ByteView chunk : chunks) {
    const int seq = chunk[kIccMarkBytes], itsCount = chunk[kIccMarkBytes + 1];
    if (itsCount != count) {
      *why = Text("ICC chunks disagree on their count (" + std::to_string(count) + " and " +
                  std::to_string(itsCount) + ")");
      return {};
    }
    // A count of 0 also ends here, since no number can then be in range.
    if (seq < 1 || seq > count) {
      *why = Text("ICC chunk " + std::to_string(seq) + " of " + std::to_string(count) + " out of range");
      return {};
    }
    // emplace refuses a number that is already present, which is how a repeat is noticed. Only the
    // bytes after the number and count are kept.
    if (!bySequence.emplace(seq, chunk.subspan(kIccMarkBytes + 2)).second) {
      *why = Text("ICC chunk " + std::to_string(seq) + " of " + std::to_string(count) + " repeated");
      return {};
    }
  }
  std::vector<uint8_t> joined;
  // Counting up to the stated total, rather than iterating over the map, exposes gaps: with chunks
  // 1 and 3 of 3, the lookup of 2 fails. Chunks stored as 2, 1 are still joined as 1, 2.
  for (int seq = 1; seq <= count; ++seq) {
    const auto it = bySequence.find(seq);
    if (it == bySequence.end()) {
      *why = Text("ICC chunk " + std::to_string(seq) + " of " + std::to_string(count) + " missing");
      return {};
    }
    joined.insert(joined.end(), it->second.begin(), it->second.end());
  }
  return joined;
}

// Exif's mark of Adobe RGB: ColorSpace "uncalibrated" in the Exif directory, and interoperability
// index "R03" in the interoperability directory it points to.
bool ExifSaysAdobeRgb(ByteView block) {
  const std::optional<TiffBytes> tiff = OpenTiff(block);
  if (!tiff) return false;
  // Offsets inside the block count from its byte order mark, so the block must be passed without
  // the "Exif\0\0" prefix.
  const std::optional<size_t> exifPointer = FindIfdEntry(*tiff, FirstIfdOffset(*tiff), kExifIfdPointer);
  const std::optional<uint32_t> exifIfd = exifPointer ? EntryOffset(*tiff, *exifPointer) : std::nullopt;
  if (!exifIfd) return false;
  const std::optional<size_t> colorSpace = FindIfdEntry(*tiff, *exifIfd, kColorSpaceTag);
  // An entry whose value cannot be read gives an empty optional, which compares unequal and so
  // also ends in false.
  if (!colorSpace || EntryShort(*tiff, *colorSpace) != kColorSpaceUncalibrated) return false;
  // This pointer is looked up in the Exif directory, not in the first one, so the two lookups
  // cannot be swapped.
  const std::optional<size_t> interopPointer = FindIfdEntry(*tiff, *exifIfd, kInteropIfdPointer);
  const std::optional<uint32_t> interopIfd =
      interopPointer ? EntryOffset(*tiff, *interopPointer) : std::nullopt;
  if (!interopIfd) return false;
  const std::optional<size_t> index = FindIfdEntry(*tiff, *interopIfd, kInteropIndexTag);
  const std::optional<ByteView> text = index ? EntryAscii(*tiff, *index) : std::nullopt;
  // "R03" with or without its NUL.
  return text && text->size() >= 3 && std::memcmp(text->data(), "R03", 3) == 0 &&
         (text->size() == 3 || (*text)[3] == 0);
}

// The starting point of every reader: the kind stays None until the file says otherwise.
FileColourTag SrgbTag() {
  FileColourTag tag;
  tag.primaries = SrgbPrimaries();
  tag.curve = {ToneCurve::Kind::Srgb, 2.4};
  return tag;
}

}  // namespace

FileColourTag ReadJpegColourTag(ByteView jpeg) {
  FileColourTag tag = SrgbTag();
  std::vector<ByteView> iccChunks;
  std::optional<ByteView> exif;
  ForEachJpegSegment(jpeg, [&](uint8_t marker, ByteView payload) {
    // The size test comes first: it keeps memcmp inside the payload and guarantees the number and
    // count bytes that JoinIccChunks reads without checking.
    if (marker == 0xE2 && payload.size() >= kIccMarkBytes + 2 &&
        std::memcmp(payload.data(), kIccMark, kIccMarkBytes) == 0)
      iccChunks.push_back(payload);
    if (marker == 0xE1 && !exif && BytesStartWith(payload, "Exif\0\0", 6)) exif = payload.subspan(6);
    return true;
  });
  if (!iccChunks.empty()) {
    String why;
    std::vector<uint8_t> joined = JoinIccChunks(iccChunks, &why);
    // The reason, not the joined bytes, tells failure: chunks that carry no data join to an empty
    // vector without a reason, and ReadIccProfile then judges it.
    if (why.empty()) {
      TakeProfile(tag, std::move(joined));
      // A profile that was refused falls through to the Exif test, so the tag can end up as
      // AdobeRgbExif with a problem noted as well.
      if (tag.kind == FileColourTag::Kind::Profile) return tag;
    } else {
      tag.problem = why;
    }
  }
  if (exif && ExifSaysAdobeRgb(*exif)) tag.kind = FileColourTag::Kind::AdobeRgbExif;
  return tag;
}

FileColourTag ReadPngColourTag(ByteView png) {
  FileColourTag tag = SrgbTag();
  bool srgb = false;
  std::optional<ToneCurve> gamma;
  std::optional<RgbPrimaries> chroma;
  // The first of each chunk counts; a note on a later damaged one would only confuse.
  bool gamaSeen = false, chrmSeen = false;
  // Only the first problem is kept; later ones do not overwrite it.
  auto note = [&](const std::string& problem) {
    if (tag.problem.empty()) tag.problem = Text(problem);
  };
  ForEachPngChunk(png, [&](const uint8_t* type, ByteView data) {
    if (std::memcmp(type, "IDAT", 4) == 0) return false;
    if (std::memcmp(type, "sRGB", 4) == 0) {
      // The walk goes on, since iCCP may still follow and has to be noted; the precedence over
      // gAMA and cHRM is applied after the walk, whatever the chunk order.
      srgb = true;
    } else if (std::memcmp(type, "iCCP", 4) == 0) {
      tag.pngIccpPresent = true;
    } else if (std::memcmp(type, "gAMA", 4) == 0 && !gamaSeen) {
      // Set before the data is examined, so a damaged first gAMA is not replaced by a later good
      // one.
      gamaSeen = true;
      // The chunk holds the encoding exponent times 100000, and the curve takes its inverse: 45455
      // gives 100000 / 45455, about 2.2. A value of 0 is refused because it would be the divisor.
      const uint32_t value = data.size() == 4 ? ReadBig32(data.data()) : 0;
      if (data.size() != 4)
        note("gAMA chunk of " + std::to_string(data.size()) + " bytes ignored");
      else if (value == 0)
        note("gAMA of 0 ignored");
      else
        gamma = ToneCurve{ToneCurve::Kind::Gamma, 100000.0 / value};
    } else if (std::memcmp(type, "cHRM", 4) == 0 && !chrmSeen) {
      chrmSeen = true;
      if (data.size() != 32) {
        note("cHRM chunk of " + std::to_string(data.size()) + " bytes ignored");
        // Skips only this chunk; a later sRGB or iCCP chunk still counts.
        return true;
      }
      double v[8];
      // Coordinates are stored times 100000, so 31270 reads as 0.3127.
      for (int i = 0; i < 8; ++i) v[i] = ReadBig32(data.data() + 4 * i) / 100000.0;
      // The chunk lists white first, then red, green and blue, each as x and y; here white goes
      // last.
      const RgbPrimaries p = {{v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, {v[0], v[1]}};
      if (v[1] == 0 || v[3] == 0 || v[5] == 0 || v[7] == 0)
        note("cHRM with a y of 0 ignored");
      else if (!PrimariesUsable(p))
        note("cHRM primaries unusable, ignored");
      else
        chroma = p;
    }
    return true;
  });
  if (srgb) {
    tag.kind = FileColourTag::Kind::Srgb;
    tag.problem.clear();  // damaged gAMA or cHRM chunks would not have counted anyway
  } else if (gamma || chroma) {
    tag.kind = FileColourTag::Kind::GammaChroma;
    // Whichever of the two is absent keeps the value SrgbTag() gave it.
    if (gamma) tag.curve = *gamma;
    if (chroma) tag.primaries = *chroma;
  }
  return tag;
}

FileColourTag ReadWebpColourTag(ByteView webp) {
  FileColourTag tag = SrgbTag();
  ForEachWebpChunk(webp, [&](const uint8_t* fourCc, ByteView data) {
    if (std::memcmp(fourCc, "ICCP", 4) != 0) return true;
    // The chunk is copied because the tag owns its profile bytes. The walk then stops, so a second
    // ICCP chunk is not tried even when this one is unusable.
    TakeProfile(tag, std::vector<uint8_t>(data.begin(), data.end()));
    return false;
  });
  return tag;
}

FileColourTag ReadFileColourTag(ByteView file) {
  if (IsJpegFile(file)) return ReadJpegColourTag(file);
  if (IsPngFile(file)) return ReadPngColourTag(file);
  if (IsWebpFile(file)) return ReadWebpColourTag(file);
  return SrgbTag();
}

}  // namespace glimm
