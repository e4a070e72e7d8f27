#pragma once

// Pictures the Windows tests build: through WIC's encoders, or as hand-made PNG files for the
// variants an encoder does not offer. Files go to a folder of their own under %TEMP%.

#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "support/temp_folder.h"

namespace glimm::test {

using Bytes = std::vector<uint8_t>;

// Encodes width x height pixels (top-down rows of the given stride) in WIC's pixel format; the
// palette goes with indexed formats. Empty when the encoder refuses the format.
Bytes WicEncode(const GUID& container, const GUID& pixelFormat, UINT width, UINT height, UINT stride,
                const Bytes& pixels, const std::vector<WICColor>& palette = {});

// A PNG with the given colour type and bit depth; rows are the raw scan lines without the filter
// byte. Extra chunks (PLTE, tRNS) go before the image data.
Bytes PngFile(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<Bytes>& rows,
              const std::vector<std::pair<std::string, Bytes>>& chunks = {});

struct GifFrame {
  int left, top, width, height;
  int localTableBits;            // 0: the frame uses the global table
  std::vector<uint8_t> indices;  // width * height, each below 4
};

// A GIF89a with a global table of 2^globalBits grey entries (entry 1 red) and the given frames;
// frame data is coded with three-bit LZW codes only, so any decoder reads it.
Bytes GifFile(int width, int height, int globalBits, const std::vector<GifFrame>& frames);

}  // namespace glimm::test
