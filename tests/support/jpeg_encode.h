#pragma once

// JPEG files made at test time with the same libjpeg-turbo the program decodes with: RGB, grey
// and CMYK (plain, or inverted as Adobe's writers store it), baseline, progressive or
// arithmetic-coded, colour at 4:2:0, 4:2:2 or 4:4:4. The pixels come from a function of (x, y), so
// a test knows what it encoded.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "jpeglib.h"

namespace glimm::test {

enum class JpegKind { Rgb, Grey, Cmyk, CmykAdobe };
// How an RGB file stores its two colour components beside the full-size brightness: halved both
// ways (libjpeg's default), halved across, or whole.
enum class JpegSubsampling { S420, S422, S444 };

struct JpegRecipe {
  int width = 16;
  int height = 16;
  JpegKind kind = JpegKind::Rgb;
  bool progressive = false;
  bool arithmetic = false;
  int quality = 95;
  JpegSubsampling subsampling = JpegSubsampling::S420;
  // The sample values of one pixel: R, G, B; grey in [0]; C, M, Y, K as ink (0 none) for both
  // CMYK kinds (the Adobe kind stores them inverted).
  std::function<void(int x, int y, uint8_t* samples)> pixel = [](int, int, uint8_t* s) {
    s[0] = s[1] = s[2] = s[3] = 128;
  };
};

namespace jpeg_encode_detail {
// A test's fixture never fails to encode; if it does, the test program says why and ends.
inline void Abort(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::abort();
}
}  // namespace jpeg_encode_detail

inline std::vector<uint8_t> EncodeJpeg(const JpegRecipe& recipe) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  errors.error_exit = jpeg_encode_detail::Abort;
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  const bool cmyk = recipe.kind == JpegKind::Cmyk || recipe.kind == JpegKind::CmykAdobe;
  const int components = recipe.kind == JpegKind::Grey ? 1 : cmyk ? 4 : 3;
  cinfo.image_width = static_cast<JDIMENSION>(recipe.width);
  cinfo.image_height = static_cast<JDIMENSION>(recipe.height);
  cinfo.input_components = components;
  cinfo.in_color_space = recipe.kind == JpegKind::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, recipe.quality, TRUE);
  if (cmyk) {
    jpeg_set_colorspace(&cinfo, JCS_CMYK);
    cinfo.write_Adobe_marker = recipe.kind == JpegKind::CmykAdobe ? TRUE : FALSE;
  }
  if (recipe.kind == JpegKind::Rgb) {
    cinfo.comp_info[0].h_samp_factor = recipe.subsampling == JpegSubsampling::S444 ? 1 : 2;
    cinfo.comp_info[0].v_samp_factor = recipe.subsampling == JpegSubsampling::S420 ? 2 : 1;
  }
  if (recipe.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = recipe.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(recipe.width) * static_cast<size_t>(components));
  uint8_t samples[4];
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < recipe.width; ++x) {
      recipe.pixel(x, y, samples);
      for (int c = 0; c < components; ++c) {
        const uint8_t v = samples[c];
        row[static_cast<size_t>(x * components + c)] =
            recipe.kind == JpegKind::CmykAdobe ? static_cast<uint8_t>(255 - v) : v;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

}  // namespace glimm::test
