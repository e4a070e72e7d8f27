#pragma once

#include <algorithm>

namespace glimm {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive (as a Win32 RECT).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

// The parts of `a` outside `b`: up to four rectangles (the bands above and below `b`, then the
// pieces left and right of it).
inline int SubtractRect(const Rect& a, const Rect& b, Rect (&parts)[4]) {
  const Rect inside = Intersect(a, b);
  int n = 0;
  if (inside.IsEmpty()) {
    if (!a.IsEmpty()) parts[n++] = a;
    return n;
  }
  const Rect candidates[4] = {{a.left, a.top, a.right, inside.top},
                              {a.left, inside.bottom, a.right, a.bottom},
                              {a.left, inside.top, inside.left, inside.bottom},
                              {inside.right, inside.top, a.right, inside.bottom}};
  for (const Rect& part : candidates)
    if (!part.IsEmpty()) parts[n++] = part;
  return n;
}

}  // namespace glimm
