#pragma once

// The pieces of the rectangle reveal effects 2 to 6 and 8: for one drawing step c (1 .. N) of a
// picture of width x height, the rectangles of the picture to copy to the screen, in picture
// coordinates and drawing order, before any clipping to the picture.

#include <vector>

#include "core/geometry.h"

namespace glimm {

std::vector<Rect> HorizontalLinesPieces(int step, int frames, int width, int height);   // effect 2
std::vector<Rect> VerticalLinesPieces(int step, int frames, int width, int height);     // effect 3
std::vector<Rect> CentreHorizontalPieces(int step, int frames, int width, int height);  // effect 4
std::vector<Rect> CentreVerticalPieces(int step, int frames, int width, int height);    // effect 5
std::vector<Rect> CentreFourWaysPieces(int step, int frames, int width, int height);    // effect 6
std::vector<Rect> SquareRingsPieces(int step, int frames, int width, int height);       // effect 8

}  // namespace glimm
