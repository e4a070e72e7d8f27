#pragma once

// What a WIC frame and its file say about the picture's colours: the codec's colour contexts
// (a PNG's iCCP, TIFF and HEIF profiles where the codec gives them), else the file's own tags,
// and whether the frame holds RGB, grey or CMYK numbers.

#include <wincodec.h>

#include <vector>

#include "imgcont/picture_colour.h"

namespace glimm {

PictureColourSource ReadWicColour(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
                                  const std::vector<uint8_t>& fileBytes);

}  // namespace glimm
