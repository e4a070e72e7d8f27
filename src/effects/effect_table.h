#pragma once

// Every reveal effect once: its number (effectN in the INI file), how the engine draws it, and
// its geometry. The engine's dispatch and the geometry look-ups by number read this table, so a
// new effect is a row here, its geometry function and its test.

#include <span>
#include <vector>

#include "core/effect_count.h"
#include "core/geometry.h"
#include "effects/shape_effects.h"

namespace glimm {

enum class EffectKind {
  SmallSquares,  // random cells from a map that lives for the whole reveal
  Brighten,      // the whole picture blended with a rising opacity
  Rectangles,    // rectangle pieces of the picture per step
  Shapes,        // the picture copied through clip regions per step
};

using RectPiecesFunction = std::vector<Rect> (*)(int step, int frames, int width, int height);
using ShapeCopiesFunction = std::vector<MaskedCopy> (*)(int step, int frames, int width, int height);

struct EffectInfo {
  int number;
  EffectKind kind;
  RectPiecesFunction rectPieces = nullptr;    // Rectangles only
  ShapeCopiesFunction shapeCopies = nullptr;  // Shapes only
};

// The rows in effect order: row i is effect i + 1.
std::span<const EffectInfo> Effects();
// The row of an effect number, or nullptr outside 1 to kEffectCount.
const EffectInfo* FindEffect(int number);

// The geometry of one step by effect number; empty for effects of another kind.
std::vector<Rect> RectEffectPieces(int effect, int step, int frames, int width, int height);
std::vector<MaskedCopy> ShapeEffectCopies(int effect, int step, int frames, int width, int height);

}  // namespace glimm
