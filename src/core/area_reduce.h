#pragma once

// Reducing a picture by area averaging: each target pixel is the mean of the source area it
// covers, the source pixels on the area's edges counted by the part of them that is covered. It is
// separable (down the columns, then along the row) and runs in fixed point a band of rows at a
// time, a few times faster than a general filtering stretch; it takes a JPEG's rows to the fitted
// size as they are decoded.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/bitmap.h"
#include "core/geometry.h"

namespace glimm {

// How one target line takes its pixels from the source line: for target pixel i, `count[i]`
// source pixels from `first[i]` on, weighted by weights[offset[i] ...], which sum to
// kAreaWeightOne. Each weight is the part of the source pixel that the target pixel covers,
// rounded so that the sums are exact.
struct AreaTaps {
  static constexpr int kWeightBits = 14;
  static constexpr int kWeightOne = 1 << kWeightBits;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<int16_t> weights;
};

// The taps that reduce a line of `sourceLength` pixels to `targetLength` (1 <= targetLength <=
// sourceLength).
AreaTaps ComputeAreaTaps(int sourceLength, int targetLength);

// Reduces `source` (24 or 32 bits) into `target`, which must already have its size, no larger
// than the source on either side, and 32 bits. Blue, green and red are averaged; so is alpha from
// a 32-bit source, while a 24-bit source gives alpha 255. Between two bands of rows it gives way to
// the show's ticks and gives up when its thread is asked to end (core/tick_gate.h,
// core/thread_stop.h). False when it cannot do the pair (other formats, enlarging, empty pictures)
// or gave up; `target` then holds nothing useful.
bool ReduceByAreaAverage(const Bitmap& source, Bitmap& target);

// Where a reduction takes its source rows when they are not one bitmap (a decoder's rows, as they
// come): pointers to the rows first .. first + count - 1, top to bottom. `first` never goes back
// between two calls, and the pointers stay valid until the next call. Null when the rows cannot be
// had; the reduction then gives up.
using AreaSourceRows = std::function<const uint8_t* const*(int first, int count)>;

// The most source rows (or columns) that one target row covers when `sourceLength` of them become
// `targetLength`: how many rows AreaSourceRows may be asked for at once.
int AreaRowsAtMost(int sourceLength, int targetLength);

// ReduceByAreaAverage from a source of `source` size whose rows come from `rows`: 3 bytes a pixel
// (blue, green, red) when `channels` is 3, 4 when it is 4.
bool ReduceRowsByAreaAverage(Size source, int channels, const AreaSourceRows& rows, Bitmap& target);

}  // namespace glimm
