// The portable build's decoder: reads BMP files only, so tests and headless tools on Linux load
// the pictures they build. The Win32 build uses wic_decoder_win32.cpp instead.
#ifndef _WIN32

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "imgcont/bmp_reader.h"
#include "imgcont/picture_decoder.h"

namespace glimm {

namespace {

std::filesystem::path HostPath(const String& path) {
  std::string utf8 = StringToUtf8(path);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool ReadWholeFile(const String& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::path host = HostPath(path);
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  auto size = std::filesystem::file_size(host, ec);
  if (ec || size > MaxBitmapBytes()) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

class BmpOnlyDecoder : public PictureDecoder {
 public:
  bool Load(LoaderKind kind, const String& path, const JpegOptions&, Bitmap& target,
            PictureInfo& info) override {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    // Only the loaders that accept BMP content can succeed here: the bitmap loader, and the WIC
    // loader, which recognises a picture by its content.
    if (kind != LoaderKind::Bitmap && kind != LoaderKind::Wic) return false;
    if (!DecodeBmp(bytes, target)) return false;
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

#endif
