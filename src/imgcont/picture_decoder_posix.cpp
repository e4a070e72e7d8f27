// The portable build's decoder: reads BMP files only, so tests and headless tools on Linux load
// the pictures they build. The Win32 build uses wic_decoder_win32.cpp instead.

#include <cstdio>

#include "core/bmp_reader.h"
#include "core/file_system.h"
#include "imgcont/picture_decoder.h"

namespace glimm {

namespace {

class BmpOnlyDecoder : public PictureDecoder {
 public:
  bool Load(LoaderKind kind, const String& path, const JpegOptions&, Bitmap& target, PictureInfo& info,
            int& orientation, PictureColourSource& colour) override {
    orientation = 0;                 // BMP files record none
    colour = PictureColourSource{};  // nor colour profiles this reader takes
    ClearFailure();
    // Only the loaders that accept BMP content can succeed here: the bitmap loader, and the WIC
    // loader, which recognises a picture by its content.
    if (kind != LoaderKind::Bitmap && kind != LoaderKind::Wic) return Fail(u"no decoder for this kind here");
    String error;
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path, &error, MaxBitmapBytes());
    if (!bytes) return Fail(u"read file: " + error);
    if (!ReadBmpBytes(*bytes, target)) return Fail(u"decode BMP");
    info = PictureInfo{target.Width(), target.Height(), ImgContainer::BitsPerPixel(target)};
    return true;
  }
};

}  // namespace

std::unique_ptr<PictureDecoder> MakePictureDecoder() { return std::make_unique<BmpOnlyDecoder>(); }

void ShowPlatformError(const String& text, const String& caption) {
  std::fprintf(stderr, "%s: %s\n", StringToUtf8(caption).c_str(), StringToUtf8(text).c_str());
}

}  // namespace glimm
