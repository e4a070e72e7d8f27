#include "imgcont/colour_lut.h"

#include <algorithm>

namespace glimm {

template <int kNodes>
GridLevels<kNodes>::GridLevels() {
  for (int v = 0; v < 256; ++v) {
    // Position v * (kNodes - 1) / 255 in 1/256 steps.
    const int scaled = (v * (kNodes - 1) * 256 + 127) / 255;
    int node = scaled >> 8;
    int weight = scaled & 255;
    if (node >= kNodes - 1) {  // the top level sits on the last node
      node = kNodes - 2;
      weight = 256;
    }
    steps[static_cast<size_t>(v)] = GridStep{static_cast<uint16_t>(node), static_cast<uint16_t>(weight)};
  }
}

template struct GridLevels<RgbColourTable::kNodes>;
template struct GridLevels<CmykColourTable::kNodes>;

namespace {

// Tetrahedral interpolation in a cube of a 3-D grid whose nodes hold B, G, R: `base` is the
// cube's lowest corner, `s0`, `s1`, `s2` the strides of the three axes and `w0`, `w1`, `w2` the
// weights (0..256) along them. Writes three values in 1/256 units.
inline void Tetrahedral(const uint8_t* base, size_t s0, size_t s1, size_t s2, int w0, int w1, int w2,
                        int out[3]) {
  // Order the axes by weight: the path from the lowest to the highest corner runs along the
  // heaviest axis first.
  const uint8_t* c0 = base;
  const uint8_t *c1, *c2;
  int a, b, c;  // the weights, largest first
  if (w0 >= w1) {
    if (w1 >= w2) {
      c1 = base + s0, c2 = base + s0 + s1, a = w0, b = w1, c = w2;
    } else if (w0 >= w2) {
      c1 = base + s0, c2 = base + s0 + s2, a = w0, b = w2, c = w1;
    } else {
      c1 = base + s2, c2 = base + s2 + s0, a = w2, b = w0, c = w1;
    }
  } else {
    if (w0 >= w2) {
      c1 = base + s1, c2 = base + s1 + s0, a = w1, b = w0, c = w2;
    } else if (w1 >= w2) {
      c1 = base + s1, c2 = base + s1 + s2, a = w1, b = w2, c = w0;
    } else {
      c1 = base + s2, c2 = base + s2 + s1, a = w2, b = w1, c = w0;
    }
  }
  const uint8_t* c3 = base + s0 + s1 + s2;
  for (int i = 0; i < 3; ++i) out[i] = c0[i] * (256 - a) + c1[i] * (a - b) + c2[i] * (b - c) + c3[i] * c;
}

inline uint8_t Round256(int value) { return static_cast<uint8_t>((value + 128) >> 8); }

}  // namespace

bool RgbColourTable::Build(ColourTransform& transform) {
  constexpr int n = kNodes;
  std::vector<uint8_t> triplets(static_cast<size_t>(n) * n * n * 3);
  for (int b = 0; b < n; ++b)
    for (int g = 0; g < n; ++g)
      for (int r = 0; r < n; ++r) {
        uint8_t* node = &triplets[((static_cast<size_t>(b) * n + g) * n + r) * 3];
        node[0] = GridLevels<n>::NodeLevel(b);
        node[1] = GridLevels<n>::NodeLevel(g);
        node[2] = GridLevels<n>::NodeLevel(r);
      }
  if (!transform.Translate(triplets.data(), triplets.data(), triplets.size() / 3)) return false;
  nodes_.resize(triplets.size() / 3);
  for (size_t i = 0; i < nodes_.size(); ++i)
    nodes_[i] = uint64_t{triplets[i * 3]} | (uint64_t{triplets[i * 3 + 1]} << 16) |
                (uint64_t{triplets[i * 3 + 2]} << 32);
  return true;
}

namespace {

// The six tetrahedra of a cube, chosen without a branch: bit 0 says w0 >= w1, bit 1 w1 >= w2,
// bit 2 w0 >= w2. For each: the axes of the second and third corner, and which weights are the
// largest, middle and smallest. Two of the eight codes cannot occur (they contradict themselves)
// and repeat a neighbour.
struct Tetrahedron {
  uint8_t first, second;  // axis added at the second corner, and at the third
  uint8_t large, middle, small;
};
constexpr Tetrahedron kTetrahedra[8] = {
    {2, 1, 2, 1, 0},  // 000: w2 > w1 > w0
    {2, 0, 2, 0, 1},  // 001: w0 >= w1, w2 > w0  (w2 > w0 >= w1)
    {1, 2, 1, 2, 0},  // 010: w1 >= w2 > w0
    {1, 2, 1, 2, 0},  // 011: impossible, as 010
    {2, 0, 2, 0, 1},  // 100: impossible, as 001
    {0, 2, 0, 2, 1},  // 101: w0 >= w2 > w1
    {1, 0, 1, 0, 2},  // 110: w1 > w0 >= w2
    {0, 1, 0, 1, 2},  // 111: w0 >= w1 >= w2
};

}  // namespace

void RgbColourTable::ApplyRow(uint8_t* row, int width, int bytesPerPixel) const {
  constexpr size_t n = kNodes;
  const size_t stride[3] = {n * n, n, 1};  // along B, G, R
  const uint64_t* nodes = nodes_.data();
  for (int x = 0; x < width; ++x, row += bytesPerPixel) {
    const GridStep& b = levels_.steps[row[0]];
    const GridStep& g = levels_.steps[row[1]];
    const GridStep& r = levels_.steps[row[2]];
    const int w[3] = {b.weight, g.weight, r.weight};
    const Tetrahedron& t = kTetrahedra[(w[0] >= w[1]) | ((w[1] >= w[2]) << 1) | ((w[0] >= w[2]) << 2)];
    const uint64_t* c0 = nodes + b.node * stride[0] + g.node * stride[1] + r.node;
    const uint64_t* c1 = c0 + stride[t.first];
    const uint64_t* c2 = c1 + stride[t.second];
    const uint64_t* c3 = c0 + stride[0] + stride[1] + stride[2];
    const uint64_t a = static_cast<uint64_t>(w[t.large]), m = static_cast<uint64_t>(w[t.middle]),
                   s = static_cast<uint64_t>(w[t.small]);
    const uint64_t sum = *c0 * (256 - a) + *c1 * (a - m) + *c2 * (m - s) + *c3 * s + 0x0000'0080'0080'0080u;
    row[0] = static_cast<uint8_t>(sum >> 8);
    row[1] = static_cast<uint8_t>(sum >> 24);
    row[2] = static_cast<uint8_t>(sum >> 40);
  }
}

bool CmykColourTable::Build(ColourTransform& transform) {
  constexpr int n = kNodes;
  const size_t count = static_cast<size_t>(n) * n * n * n;
  std::vector<uint8_t> quads(count * 4);
  size_t i = 0;
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < n; ++c)
      for (int m = 0; m < n; ++m)
        for (int y = 0; y < n; ++y, ++i) {
          quads[i * 4 + 0] = GridLevels<n>::NodeLevel(c);
          quads[i * 4 + 1] = GridLevels<n>::NodeLevel(m);
          quads[i * 4 + 2] = GridLevels<n>::NodeLevel(y);
          quads[i * 4 + 3] = GridLevels<n>::NodeLevel(k);
        }
  nodes_.assign(count * 3, 0);
  return transform.Translate(quads.data(), nodes_.data(), count);
}

void CmykColourTable::ApplyRow(const uint8_t* in, uint8_t* out, int width) const {
  constexpr size_t n = kNodes;
  constexpr size_t sy = 3, sm = n * 3, sc = n * n * 3, sk = n * n * n * 3;
  const uint8_t* nodes = nodes_.data();
  int low[3], high[3];
  for (int x = 0; x < width; ++x, in += 4, out += 3) {
    const GridStep& c = levels_.steps[in[0]];
    const GridStep& m = levels_.steps[in[1]];
    const GridStep& y = levels_.steps[in[2]];
    const GridStep& k = levels_.steps[in[3]];
    const uint8_t* cube = nodes + k.node * sk + c.node * sc + m.node * sm + y.node * sy;
    Tetrahedral(cube, sc, sm, sy, c.weight, m.weight, y.weight, low);
    Tetrahedral(cube + sk, sc, sm, sy, c.weight, m.weight, y.weight, high);
    for (int i = 0; i < 3; ++i)
      out[i] = static_cast<uint8_t>((low[i] * (256 - k.weight) + high[i] * k.weight + (1 << 15)) >> 16);
  }
}

bool GreyColourTable::Build(ColourTransform& transform) {
  std::array<uint8_t, 256> levels;
  for (int v = 0; v < 256; ++v) levels[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
  return transform.Translate(levels.data(), entries_.data(), 256);
}

void GreyColourTable::ApplyRow(uint8_t* row, int width, int bytesPerPixel) const {
  for (int x = 0; x < width; ++x, row += bytesPerPixel) {
    const uint8_t* entry = &entries_[static_cast<size_t>(row[1]) * 3];
    row[0] = entry[0];
    row[1] = entry[1];
    row[2] = entry[2];
  }
}

}  // namespace glimm
