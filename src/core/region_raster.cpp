/*
 * Turns ellipses and polygons into column boundaries for each row of a window, and answers queries
 * by parity: a pixel is in when an odd number of boundaries lie at or left of it. FromClip
 * rasterises one or two shapes and joins two with Xor, which merges their boundary lists. Stored
 * rows hold strictly ascending boundaries, even in number and clamped to the window; the queries
 * rely on this.
 */
#include "core/region_raster.h"

#include <algorithm>
#include <cmath>

namespace glimm {

namespace {

// Clamps a boundary computed in double precision into the window's columns before it becomes an
// int, so far-away shapes cannot overflow the conversion.
int ClampColumn(double x, const Rect& window) {
  if (!(x > window.left)) return window.left;  // also catches NaN
  if (x >= window.right) return window.right;
  return static_cast<int>(x);
}

// Adds a boundary to a sorted list; two equal boundaries cancel (the parity is unchanged).
void PushBoundary(std::vector<int>& row, int x) {
  if (!row.empty() && row.back() == x)
    row.pop_back();
  else
    row.push_back(x);
}

// The input must be sorted. An even number of equal values vanishes and an odd number leaves one:
// {2, 5, 5, 9} becomes {2, 9}.
void NormaliseSorted(std::vector<int>& row) {
  std::vector<int> out;
  out.reserve(row.size());
  for (int x : row) PushBoundary(out, x);
  row.swap(out);
}

}  // namespace

Region::Region(const Rect& window) : window_(window.IsEmpty() ? Rect{} : window) {
  rows_.resize(static_cast<size_t>(window_.Height()));
}

const Region::Boundaries* Region::Row(int y) const {
  if (y < window_.top || y >= window_.bottom) return nullptr;
  return &rows_[static_cast<size_t>(y - window_.top)];
}

Region Region::FromShape(const Shape& shape, const Rect& window) {
  Region region(window);
  const Rect& w = region.window_;
  if (w.IsEmpty()) return region;

  if (shape.kind == Shape::Kind::Ellipse) {
    double left = std::min(shape.box.left, shape.box.right),
           right = std::max(shape.box.left, shape.box.right);
    double top = std::min(shape.box.top, shape.box.bottom),
           bottom = std::max(shape.box.top, shape.box.bottom);
    // A box thinner than one pixel covers nothing; this also keeps the radii, which are divisors
    // below, above zero.
    if (right - left < 1 || bottom - top < 1) return region;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    const int firstRow = static_cast<int>(std::max<double>(w.top, top));
    const int endRow = static_cast<int>(std::min<double>(w.bottom, bottom));
    const Rect inBox{ClampColumn(left, w), w.top, ClampColumn(right, w), w.bottom};
    for (int y = firstRow; y < endRow; ++y) {
      // The row is sampled at its centre. For a box from 0 to 10 both ways, row 0 has dy = -0.9
      // and half = 2.18, which gives from = 3 and to = 7.
      double dy = (y + 0.5 - cy) / ry;
      if (dy * dy >= 1) continue;
      double half = rx * std::sqrt(1 - dy * dy);
      // Pixel x is in when its centre x + 0.5 lies strictly inside (cx - half, cx + half).
      int from = std::max(ClampColumn(std::floor(cx - half - 0.5) + 1, w), inBox.left);
      int to = std::min(ClampColumn(std::ceil(cx + half - 0.5), w), inBox.right);
      if (from < to) region.rows_[static_cast<size_t>(y - w.top)] = {from, to};
    }
    return region;
  }

  const std::vector<Point>& pts = shape.points;
  if (pts.size() < 3) return region;
  int minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  const int firstRow = std::max(w.top, minY), endRow = std::min(w.bottom, maxY);
  std::vector<int> crossings;
  for (int y = firstRow; y < endRow; ++y) {
    // GDI samples a row on its integer coordinate: an edge counts for the rows from its upper
    // end up to (without) its lower end, and a pixel is in from the crossing on.
    crossings.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // A horizontal edge crosses no sampled row, and its height of zero would be the divisor
      // below.
      if (a.y == b.y) continue;
      // The half-open range counts a corner between two descending edges once, so every row gets
      // an even number of crossings.
      if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      double x = a.x + (static_cast<double>(y) - a.y) * (static_cast<double>(b.x) - a.x) /
                           (static_cast<double>(b.y) - a.y);
      // Rounding up finds the first column at or right of the edge: 2.3 gives 3, 2.0 gives 2.
      // Crossings outside the window are clamped rather than dropped, because dropping one would
      // flip the parity of the rest of the row.
      crossings.push_back(ClampColumn(std::ceil(x), w));
    }
    std::sort(crossings.begin(), crossings.end());
    NormaliseSorted(crossings);
    region.rows_[static_cast<size_t>(y - w.top)] = crossings;
  }
  return region;
}

Region Region::FromClip(const ClipRegion& clip, const Rect& window) {
  Region first = FromShape(clip.shape, window);
  if (!clip.xorWith) return first;
  return first.Xor(FromShape(*clip.xorWith, window));
}

Region Region::Xor(const Region& other) const {
  Region result(window_);
  for (int y = window_.top; y < window_.bottom; ++y) {
    const Boundaries& mine = *Row(y);
    const Boundaries* theirs = other.Row(y);
    Boundaries& out = result.rows_[static_cast<size_t>(y - window_.top)];
    if (!theirs || theirs->empty()) {
      out = mine;
      continue;
    }
    Boundaries merged;
    merged.reserve(mine.size() + theirs->size());
    // Clamped like this region's own boundaries, so that the merged row stays within the window.
    for (int x : *theirs) merged.push_back(std::clamp(x, window_.left, window_.right));
    merged.insert(merged.end(), mine.begin(), mine.end());
    std::sort(merged.begin(), merged.end());
    NormaliseSorted(merged);
    out = std::move(merged);
  }
  return result;
}

std::vector<Span> Region::RowSpans(int y) const {
  std::vector<Span> spans;
  const Boundaries* row = Row(y);
  if (!row) return spans;
  for (size_t i = 0; i + 1 < row->size(); i += 2) spans.push_back({(*row)[i], (*row)[i + 1]});
  return spans;
}

bool Region::Contains(int x, int y) const {
  const Boundaries* row = Row(y);
  if (!row) return false;
  // With boundaries {3, 7}, x = 3 has passed one and is in, while x = 7 has passed two and is out.
  size_t passed = static_cast<size_t>(std::upper_bound(row->begin(), row->end(), x) - row->begin());
  return passed % 2 == 1;
}

bool Region::IsEmpty() const {
  // Boundaries in a row differ from one another, so a row that has any covers at least one pixel.
  for (const Boundaries& row : rows_)
    if (!row.empty()) return false;
  return true;
}

}  // namespace glimm
