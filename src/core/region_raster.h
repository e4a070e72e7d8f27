#pragma once

// The portable clipping region: a ClipRegion rasterised into horizontal spans, row by row,
// inside a window of interest (the target's rectangle). Only the rows and columns of that
// window are ever computed or stored, so a shape far larger than the picture (an ellipse with
// half-axes of 100000) costs no more than one that fits.
//
// Pixels follow GDI's regions as far as they can be stated simply:
// - an ellipse inscribed in (l, t, r, b) covers the pixels of [l, r) x [t, b) whose centres lie
//   inside the ellipse;
// - a polygon, filled with the alternate (even-odd) rule, covers the pixels whose top-left
//   corners (the integer points) lie inside it, counting the left and top edges in and the
//   right and bottom edges out, so a polygon that is a rectangle covers exactly that
//   rectangle's pixels.

#include <cstdint>
#include <vector>

#include "core/canvas.h"
#include "core/geometry.h"

namespace glimm {

struct Span {
  int left = 0;
  int right = 0;  // exclusive
  friend bool operator==(const Span&, const Span&) = default;
};

class Region {
 public:
  Region() = default;
  // The shape's pixels within `window`.
  static Region FromShape(const Shape& shape, const Rect& window);
  // The region's first shape, exclusive-or'ed with the second when there is one.
  static Region FromClip(const ClipRegion& clip, const Rect& window);

  // Pixels in exactly one of the two regions; both must have been made for the same window.
  Region Xor(const Region& other) const;

  const Rect& Window() const { return window_; }
  // The covered spans of row y, sorted and disjoint; empty outside the window.
  std::vector<Span> RowSpans(int y) const;
  bool Contains(int x, int y) const;
  bool IsEmpty() const;

 private:
  // Each row holds sorted boundaries: the pixels from boundary 2i up to boundary 2i+1 are in.
  using Boundaries = std::vector<int>;
  Rect window_;
  std::vector<Boundaries> rows_;

  explicit Region(const Rect& window);
  const Boundaries* Row(int y) const;
};

}  // namespace glimm
