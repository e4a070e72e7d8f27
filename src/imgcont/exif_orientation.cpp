/*
 * Finds the recorded orientation by walking the container to its Exif block and passing the TIFF
 * bytes to ReadTiffOrientation. The callbacks store the result in a local that starts at 0 and
 * return false to end the walk, so a file without such a block gives 0.
 */
#include "imgcont/exif_orientation.h"

#include <cstring>

#include "imgcont/container_walk.h"
#include "imgcont/tiff_walk.h"

namespace glimm {

namespace {

constexpr uint16_t kOrientationTag = 274;

}  // namespace

int ReadTiffOrientation(ByteView bytes) {
  const std::optional<TiffBytes> tiff = OpenTiff(bytes);
  if (!tiff) return 0;
  const std::optional<size_t> entry = FindIfdEntry(*tiff, FirstIfdOffset(*tiff), kOrientationTag);
  if (!entry) return 0;
  const std::optional<uint16_t> value = EntryShort(*tiff, *entry);
  return value && *value >= 1 && *value <= 8 ? *value : 0;
}

int ReadJpegOrientation(ByteView jpeg) {
  int orientation = 0;
  ForEachJpegSegment(jpeg, [&](uint8_t marker, ByteView payload) {
    if (marker != 0xE1 || !BytesStartWith(payload, "Exif\0\0", 6)) return true;
    // The six prefix bytes are cut off because TIFF offsets count from the byte order mark.
    orientation = ReadTiffOrientation(payload.subspan(6));
    // The first Exif block settles the answer, even when its orientation is unusable.
    return false;
  });
  return orientation;
}

int ReadPngOrientation(ByteView png) {
  int orientation = 0;
  // eXIf may come after the picture data: the walk goes on to IEND.
  ForEachPngChunk(png, [&](const uint8_t* type, ByteView data) {
    if (std::memcmp(type, "eXIf", 4) == 0) {
      orientation = ReadTiffOrientation(data);
      return false;
    }
    return std::memcmp(type, "IEND", 4) != 0;
  });
  return orientation;
}

int ReadWebpOrientation(ByteView webp) {
  int orientation = 0;
  ForEachWebpChunk(webp, [&](const uint8_t* fourCc, ByteView data) {
    if (std::memcmp(fourCc, "EXIF", 4) != 0) return true;
    // Without this cut, the prefix would stand where the byte order mark is expected.
    if (BytesStartWith(data, "Exif\0\0", 6)) data = data.subspan(6);
    orientation = ReadTiffOrientation(data);
    return false;
  });
  return orientation;
}

int ReadContainerOrientation(ByteView file) {
  if (IsJpegFile(file)) return ReadJpegOrientation(file);
  if (IsPngFile(file)) return ReadPngOrientation(file);
  if (IsWebpFile(file)) return ReadWebpOrientation(file);
  return 0;
}

}  // namespace glimm
