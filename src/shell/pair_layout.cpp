#include "shell/pair_layout.h"

#include <algorithm>
#include <cmath>

namespace glimm {

int PairGap(Size area) { return std::max(4, std::max(area.width, area.height) / 120); }

Size FitInside(Size box, Size picture, bool enlarge) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return {0, 0};
  if (!enlarge && picture.width <= box.width && picture.height <= box.height) return picture;
  const double s = std::min(static_cast<double>(box.width) / picture.width,
                            static_cast<double>(box.height) / picture.height);
  const int w = static_cast<int>(std::lround(picture.width * s));
  const int h = static_cast<int>(std::lround(picture.height * s));
  return {std::clamp(w, 1, box.width), std::clamp(h, 1, box.height)};
}

namespace {

// The layout along x; a stacked pair is the same with the axes swapped.
PairLayout SideBySide(Size area, Size first, Size second, bool enlarge) {
  const int gap = PairGap(area);
  const Size half{std::max(0, (area.width - gap) / 2), area.height};
  const Size a = FitInside(half, first, enlarge);
  const Size b = FitInside(half, second, enlarge);
  const int left = (area.width - (a.width + gap + b.width)) / 2;
  const int ay = (area.height - a.height) / 2;
  const int by = (area.height - b.height) / 2;
  const int bx = left + a.width + gap;
  return {{left, ay, left + a.width, ay + a.height}, {bx, by, bx + b.width, by + b.height}};
}

Size Swapped(Size s) { return {s.height, s.width}; }
Rect Swapped(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

}  // namespace

PairLayout LayOutPair(Size area, PairAxis axis, Size first, Size second, bool enlarge) {
  if (axis == PairAxis::Stacked) {
    const PairLayout turned = SideBySide(Swapped(area), Swapped(first), Swapped(second), enlarge);
    return {Swapped(turned.first), Swapped(turned.second)};
  }
  return SideBySide(area, first, second, enlarge);
}

}  // namespace glimm
