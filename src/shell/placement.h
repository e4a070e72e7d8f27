#pragma once

// Where a picture goes on the screen, and its scaling in the fit placements.

#include <cstdint>
#include <optional>

#include "core/bitmap.h"
#include "core/geometry.h"
#include "core/random.h"

namespace glimm {

enum class PlacementKind { Centre, Random, Fit };

// The placement that `postion` gives for a picture of w x h in an area of W x H: 0 centre,
// 2 fit, 3 fit when larger than the area (else random), anything else random.
PlacementKind ChoosePlacement(int32_t postion, int W, int H, int w, int h);

// The fit scale in whole percent: min(W / w, H / h) in single precision (a factor of 1 for a
// side of 0 and when the minimum is 0), times 100, rounded to the nearest whole percent.
int32_t FitPercent(int W, int H, int w, int h);

// The size of a w x h picture scaled to `percent`: each side times percent / 100 in single
// precision, truncated.
Size ScaledSize(int w, int h, int32_t percent);

// The size a w x h picture is shown at when the placement shrinks it (fit, and fit when larger
// with a larger picture): smaller on both sides, and not empty. Nothing for pictures shown at
// their own size (centre, random) or enlarged.
std::optional<Size> ShrunkFitSize(int32_t postion, int W, int H, int w, int h);

// Top-left corner of a centred picture (negative when it is larger than the area, so that it is
// cut equally on both sides).
Point CentrePosition(int W, int H, int w, int h);

// A random top-left corner that keeps the picture inside the area where it fits (x drawn
// before y; 0 on a side where it does not fit).
Point RandomPosition(int W, int H, int w, int h, Random& random);

// Resizes the picture to newSize with a filtering stretch into a 32-bit picture (alpha stays
// meaningful only for a 32-bit picture with alpha). False (and the picture unchanged) when the
// new bitmap cannot be made.
bool ScaleBitmap(Bitmap& picture, Size newSize);
// The same stretch into `scaled`, `picture` unchanged; false (and `scaled` unchanged) as above.
bool ScaledCopy(const Bitmap& picture, Size newSize, Bitmap& scaled);

// Resizes a picture for the fit placement: `fullSize` is the picture's own size, which a JPEG
// decoded at one of libjpeg's smaller scales does not have. Such a picture is already close to
// newSize and no smaller, and only its last reduction is left: the area averaging of
// core/area_reduce.h does it several times faster than the platform's stretch (GDI's halftone
// mode takes 60-250 ms for it under Wine); a 32-bit picture that was reduced to newSize as it was
// decoded is already done. Every other picture takes ScaleBitmap, so its pixels
// are what they always were. False (and the picture unchanged) as ScaleBitmap, and when the
// reduction gave up because the thread was asked to end.
bool FitBitmap(Bitmap& picture, Size fullSize, Size newSize);

// Holds a 24-bit picture as 32-bit pixels (blue, green, red, 255), keeping its transparent
// colour: the layout of a true-colour screen, so that every copy to the screen moves whole rows
// instead of converting each pixel. The reveal effects copy and blend the picture many times a
// second; converting it once costs less than one of those copies. False (picture unchanged) for
// other formats, or when the wider bitmap cannot be made.
bool WidenToScreenLayout(Bitmap& picture);

// A stretch that the platform does better (GDI's halftone stretch on Windows); it returns false
// when it cannot handle the pair, and the portable area-averaging stretch is used instead.
using BitmapStretcher = bool (*)(const Bitmap& source, Bitmap& target);
void SetBitmapStretcher(BitmapStretcher stretcher);

// The portable stretch: area averaging when reducing, linear interpolation when enlarging.
// `target` must already have its size and a 24- or 32-bit format.
void StretchBitmapPortable(const Bitmap& source, Bitmap& target);

}  // namespace glimm
