#pragma once

// Decoding a JPEG file's bytes with libjpeg-turbo, at full size or at one of libjpeg's scales
// M/8 (its inverse DCT computes the smaller picture directly, several times faster than a full
// decode and a shrink). Rows are decoded in bands; between two bands, and between two passes over
// the input of a progressive file, the decode gives way to the show's ticks and gives up when its
// thread is asked to end (core/tick_gate.h, core/thread_stop.h).

#include <functional>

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
  // needed; the decode uses the smallest scale whose result is at least as large on both sides.
  // Unset, or 0 x 0: full size.
  std::function<Size(Size stored)> atLeast;
};

struct JpegDecodeResult {
  Size stored;           // the file's own width and height, as stored
  bool grey = false;     // one component: the picture holds equal blue, green and red
  bool cmyk = false;     // four components: the picture holds C, M, Y, K (0 no ink)
  int scaleEighths = 8;  // the scale decoded at, in eighths
};

// The eighths (1 to 8) of the smallest scale whose size, as libjpeg rounds it (up), is at least
// `atLeast` on both sides; 8 when `atLeast` is empty or as large as the picture.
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

}  // namespace glimm
