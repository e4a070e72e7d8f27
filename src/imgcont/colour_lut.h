#pragma once

// Colour tables sampled from a colour engine's transform and applied to whole pictures. The
// engine computes the grid's nodes once per pair of profiles; every pixel then costs one
// tetrahedral interpolation between four nodes, several times faster than the engine itself
// (LittleCMS through Wine's ICM takes about 230 ns a pixel).

#include <array>
#include <cstdint>
#include <vector>

#include "imgcont/colour_engine.h"

namespace glimm {

// Where an 8-bit level falls between the grid's nodes: the lower node and the distance to the
// next (0 to 256).
struct GridStep {
  uint16_t node = 0;
  uint16_t weight = 0;
};

// A table of `kNodes` levels per input channel over 0..255.
template <int kNodes>
struct GridLevels {
  static constexpr int kCount = kNodes;
  GridLevels();
  // The 8-bit level of node i.
  static uint8_t NodeLevel(int i) {
    return static_cast<uint8_t>((i * 255 + (kNodes - 1) / 2) / (kNodes - 1));
  }
  std::array<GridStep, 256> steps;
};

// B, G, R in, B, G, R out, over a 33-node grid per channel. Each node keeps its three values in
// 16-bit fields of one 64-bit word, so that one multiplication weighs all three at once: the
// weights of a cell sum to 256, so no field ever carries into the next.
class RgbColourTable {
 public:
  static constexpr int kNodes = 33;
  // Samples the transform (which takes B, G, R triplets). False when the transform fails.
  bool Build(ColourTransform& transform);
  // Translates `width` pixels of `bytesPerPixel` (3, or 4 with the fourth byte kept) in place.
  void ApplyRow(uint8_t* row, int width, int bytesPerPixel) const;
  // One pixel (B, G, R).
  void Apply(uint8_t* bgr) const { ApplyRow(bgr, 1, 3); }

 private:
  GridLevels<kNodes> levels_;
  std::vector<uint64_t> nodes_;  // [b][g][r] → B | G << 16 | R << 32
};

// C, M, Y, K in, B, G, R out: 17 K planes of a 17-node C, M, Y grid, interpolated tetrahedrally
// within a plane and linearly between two planes.
class CmykColourTable {
 public:
  static constexpr int kNodes = 17;
  bool Build(ColourTransform& transform);
  // `width` C, M, Y, K quads at `in` to B, G, R triplets at `out`.
  void ApplyRow(const uint8_t* in, uint8_t* out, int width) const;

 private:
  GridLevels<kNodes> levels_;
  std::vector<uint8_t> nodes_;  // [k][c][m][y] → B, G, R
};

// One grey level in, B, G, R out: 256 entries.
class GreyColourTable {
 public:
  bool Build(ColourTransform& transform);
  // Grey pixels stored as B, G, R (or B, G, R, A) take the entry of their green level.
  void ApplyRow(uint8_t* row, int width, int bytesPerPixel) const;

 private:
  std::array<uint8_t, 256 * 3> entries_{};
};

}  // namespace glimm
