#pragma once

// Real photographs for tests that need a picture's detail: the JPEG files of Debian's
// mate-backgrounds package (scripts/install-deps.sh installs it), read with the same libjpeg-turbo
// the program decodes with, and pictures of any size made from them at their own resolution
// (a mosaic of crops, never an enlargement, which would smooth the detail away).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "jpeglib.h"

namespace glimm::test {

// Where the package puts its photographs.
inline std::string MatePhoto(const std::string& name) { return "/usr/share/backgrounds/mate/" + name; }

struct RgbPhoto {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // R, G, B, a row after another, no padding
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

namespace real_photos_detail {
[[noreturn]] inline void Throw(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  throw std::runtime_error(message);
}
}  // namespace real_photos_detail

// The photo at full size, as R, G, B. Throws std::runtime_error when the file is missing or is no
// JPEG file libjpeg decodes.
inline RgbPhoto ReadRgbJpeg(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path + " (is mate-backgrounds installed?)");
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  errors.error_exit = real_photos_detail::Throw;
  RgbPhoto photo;
  try {
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    photo.width = static_cast<int>(cinfo.output_width);
    photo.height = static_cast<int>(cinfo.output_height);
    photo.rgb.resize(static_cast<size_t>(photo.width) * photo.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = &photo.rgb[static_cast<size_t>(cinfo.output_scanline) * photo.width * 3];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  } catch (...) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  return photo;
}

// A width x height picture tiled from crops of the photos at their own resolution: tiles of at
// most 1000 x 1000 pixels, the photos taken in turn, each crop from another part of its photo.
// Every photo must be at least as large as a tile.
inline RgbPhoto MosaicOf(const std::vector<RgbPhoto>& photos, int width, int height) {
  const int columns = (width + 999) / 1000, rows = (height + 999) / 1000;
  const int tileWidth = (width + columns - 1) / columns, tileHeight = (height + rows - 1) / rows;
  RgbPhoto mosaic;
  mosaic.width = width;
  mosaic.height = height;
  mosaic.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int index = row * columns + column;
      const RgbPhoto& photo = photos[static_cast<size_t>(index) % photos.size()];
      if (photo.width < tileWidth || photo.height < tileHeight)
        throw std::runtime_error("a photo smaller than the mosaic's tiles");
      const int left = (index * 397) % (photo.width - tileWidth + 1);
      const int top = (index * 211) % (photo.height - tileHeight + 1);
      const int x0 = column * tileWidth, y0 = row * tileHeight;
      for (int y = y0; y < std::min(height, y0 + tileHeight); ++y) {
        const int w = std::min(width, x0 + tileWidth) - x0;
        std::copy_n(photo.At(left, top + y - y0), static_cast<size_t>(w) * 3,
                    &mosaic.rgb[(static_cast<size_t>(y) * width + x0) * 3]);
      }
    }
  return mosaic;
}

// The photo made sharper, as a camera's or an editor's sharpening does: each sample moved away from
// the mean of its 3 x 3 neighbourhood by `amount` times the difference (edges kept as they are).
inline RgbPhoto Sharpened(const RgbPhoto& photo, double amount) {
  RgbPhoto out = photo;
  const int w = photo.width;
  for (int y = 1; y + 1 < photo.height; ++y)
    for (int x = 1; x + 1 < w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += photo.At(x + dx, y + dy)[c];
        const double value = photo.At(x, y)[c];
        const double sharp = value + amount * (value - sum / 9.0);
        out.rgb[(static_cast<size_t>(y) * w + x) * 3 + c] =
            static_cast<uint8_t>(std::clamp(sharp + 0.5, 0.0, 255.0));
      }
  return out;
}

}  // namespace glimm::test
