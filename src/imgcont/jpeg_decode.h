#pragma once

// Decoding a JPEG file's bytes with libjpeg-turbo, at full size or at one of libjpeg's scales
// M/8 (its inverse DCT computes the smaller picture directly, several times faster than a full
// decode and a shrink). Rows are decoded in bands; between two bands, and between two passes over
// the input of a progressive file, the decode gives way to the show's ticks and gives up when its
// thread is asked to end (core/tick_gate.h, core/thread_stop.h).

#include <functional>
#include <optional>

#include "core/bitmap.h"
#include "core/geometry.h"
#include "core/text.h"
#include "imgcont/picture_header.h"

namespace glimm {

struct JpegDecodeOptions {
  // libjpeg's block smoothing: progressive files whose later scans are missing or cut show
  // smoothed blocks instead of flat ones.
  bool smoothing = false;
  // From the file's stored size, the smallest size of the stored (not yet turned) picture that is
  // needed; the decode uses the scale JpegScaleFor chooses for it. Unset, or 0 x 0: full size.
  std::function<Size(Size stored)> atLeast;
  // With `atLeast` smaller than the decoded size: the decode goes on to exactly that size, each
  // target pixel the mean of the decoded area it covers (core/area_reduce.h), band by band as the
  // rows come, into 32 bits of blue, green, red and alpha 255. A picture of the decoded size is
  // then never held whole. CMYK files are decoded at their scale as they are.
  bool reduceToAtLeast = false;
  // 1 to 8: decode at this scale of eighths instead of JpegScaleFor's (measures compare the
  // scales with it). 0: JpegScaleFor's.
  int eighths = 0;
  // Called once the file's header (every marker before the picture data) is read, before
  // `atLeast`, with the bytes read so far: where the Exif orientation and the colour profile are.
  std::function<void(ByteView head)> onHeader;
};

// How the decoder takes a file's bytes when they are not in memory: up to `size` bytes into
// `buffer`; how many came (0 at the end of the file), or nothing on a read error, with the reason
// in *why.
using JpegByteReader = std::function<std::optional<size_t>(uint8_t* buffer, size_t size, String* why)>;

struct JpegDecodeResult {
  Size stored;           // the file's own width and height, as stored
  bool grey = false;     // one component: the picture holds equal blue, green and red
  bool cmyk = false;     // four components: the picture holds C, M, Y, K (0 no ink)
  int scaleEighths = 8;  // the scale decoded at, in eighths
};

// The eighths (1 to 8) of the smallest scale whose size, as libjpeg rounds it (up), is at least
// `atLeast` on both sides; 8 when `atLeast` is empty or as large as the picture.
int JpegSmallestCoveringScale(Size stored, Size atLeast);
// The scale a shrunk picture is decoded at before its area average to `atLeast`: full size. A
// smaller scale's inverse DCT drops detail that the area average of the full picture keeps: on
// detailed photos (a painting's canvas, foliage) every smaller scale, even 7/8 with 5.5 times the
// fitted width, can differ from the full decode's average by more than half a step of 255 on
// average, and which scale passes depends on the picture. Only a picture whose full size exceeds
// the size guard (ClaimedSizeFits) is decoded at the largest scale that fits, never below the
// smallest covering scale.
int JpegScaleFor(Size stored, Size atLeast);
// libjpeg's size of a side decoded at `eighths`.
int JpegScaledSide(int side, int eighths);

// Decodes `jpeg` into `target`: 24 bits of blue, green, red (grey pictures too), or 32 bits of
// C, M, Y, K for CMYK files (Adobe's inverted CMYK turned the right way). False, with the reason
// in *why ("read header: Not a JPEG file: ..."), for anything libjpeg refuses or reports as
// damaged data, for a size larger than a bitmap may hold, and when the thread is asked to end;
// extraneous bytes before a marker, which many cameras write, are no damage. `target` is then
// left empty.
bool DecodeJpeg(ByteView jpeg, const JpegDecodeOptions& options, Bitmap& target, JpegDecodeResult& result,
                String* why);
// The same, with the bytes read from `read` as the decoder goes, through one small buffer: a
// photograph's file is never held whole. A read error fails the decode with its reason.
bool DecodeJpeg(const JpegByteReader& read, const JpegDecodeOptions& options, Bitmap& target,
                JpegDecodeResult& result, String* why);

}  // namespace glimm
