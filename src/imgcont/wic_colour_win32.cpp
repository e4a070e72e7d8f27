#include "imgcont/wic_colour_win32.h"

#include "core/com_ptr_win32.h"

namespace glimm {

namespace {

// A profile larger than this is not a picture's.
constexpr UINT kMaxProfileBytes = 64u << 20;

PictureColourSource::Model ModelOf(IWICBitmapFrameDecode* frame) {
  WICPixelFormatGUID format{};
  if (FAILED(frame->GetPixelFormat(&format))) return PictureColourSource::Model::Rgb;
  if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK)) return PictureColourSource::Model::Cmyk;
  if (IsEqualGUID(format, GUID_WICPixelFormat8bppGray) || IsEqualGUID(format, GUID_WICPixelFormat16bppGray) ||
      IsEqualGUID(format, GUID_WICPixelFormat4bppGray) || IsEqualGUID(format, GUID_WICPixelFormat2bppGray))
    return PictureColourSource::Model::Grey;
  return PictureColourSource::Model::Rgb;
}

// The first profile among the frame's colour contexts; *exifSpace receives an Exif colour space
// context's value (1 sRGB, 2 Adobe RGB), 0 when there is none. Codecs that give no colour
// contexts (Wine's JPEG decoder) leave both empty.
std::vector<uint8_t> CodecProfile(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
                                  UINT* exifSpace) {
  *exifSpace = 0;
  UINT count = 0;
  if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0) return {};
  count = count > 8 ? 8 : count;
  ComPtr<IWICColorContext> contexts[8];
  IWICColorContext* raw[8] = {};
  for (UINT i = 0; i < count; ++i) {
    if (FAILED(factory->CreateColorContext(contexts[i].Put()))) return {};
    raw[i] = contexts[i].Get();
  }
  UINT got = 0;
  if (FAILED(frame->GetColorContexts(count, raw, &got))) return {};
  for (UINT i = 0; i < got && i < count; ++i) {
    WICColorContextType type{};
    if (FAILED(raw[i]->GetType(&type))) continue;
    if (type == WICColorContextExifColorSpace) {
      UINT value = 0;
      if (SUCCEEDED(raw[i]->GetExifColorSpace(&value)) && *exifSpace == 0) *exifSpace = value;
      continue;
    }
    UINT size = 0;
    if (FAILED(raw[i]->GetProfileBytes(0, nullptr, &size)) || size == 0 || size > kMaxProfileBytes) continue;
    std::vector<uint8_t> bytes(size);
    if (SUCCEEDED(raw[i]->GetProfileBytes(size, bytes.data(), &size)) && size == bytes.size()) return bytes;
  }
  return {};
}

}  // namespace

PictureColourSource ReadWicColour(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
                                  const std::vector<uint8_t>& fileBytes) {
  PictureColourSource source;
  source.model = ModelOf(frame);
  UINT exifSpace = 0;
  source.codecProfile = CodecProfile(factory, frame, &exifSpace);
  source.fileTag = ReadFileColourTag(fileBytes);
  // Windows' JPEG codec reads the Exif colour space itself; an Adobe RGB mark there counts as
  // the file's own when the file says nothing else.
  if (source.codecProfile.empty() && exifSpace == 2 && source.fileTag.kind == FileColourTag::Kind::None)
    source.fileTag.kind = FileColourTag::Kind::AdobeRgbExif;
  return source;
}

}  // namespace glimm
