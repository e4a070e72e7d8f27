#include "imgcont/wic_orientation_win32.h"

#include <windows.h>

#include "core/com_ptr_win32.h"
#include "imgcont/exif_orientation.h"

namespace glimm {

namespace {

// The photo policy name first (it knows each container's place of the tag on systems that have
// it), then the Exif places of JPEG-like and TIFF-like containers, then the HEIF property.
constexpr const wchar_t* kOrientationQueries[] = {
    L"System.Photo.Orientation",
    L"/app1/ifd/{ushort=274}",
    L"/ifd/{ushort=274}",
    L"/heifProps/{ushort=1}",
};

int QueryOrientation(IWICMetadataQueryReader* reader, const wchar_t* query) {
  PROPVARIANT value;
  PropVariantInit(&value);
  int orientation = 0;
  if (SUCCEEDED(reader->GetMetadataByName(query, &value))) {
    if (value.vt == VT_UI2) orientation = value.uiVal;
    PropVariantClear(&value);
  }
  return orientation >= 1 && orientation <= 8 ? orientation : 0;
}

}  // namespace

int ReadPictureOrientation(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, ByteView bytes) {
  GUID container{};
  if (decoder && SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatJpeg)
    return ReadJpegOrientation(bytes);
  // PNG (eXIf) and WebP (EXIF) carry the same Exif block; our reader finds it where the system
  // has no metadata reader for these containers (Wine has none, nor older Windows for WebP).
  if (int orientation = ReadContainerOrientation(bytes)) return orientation;
  // BMP, GIF and icons record no orientation.
  if (container == GUID_ContainerFormatBmp || container == GUID_ContainerFormatGif ||
      container == GUID_ContainerFormatIco || !frame)
    return 0;
  ComPtr<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(reader.Put())) || !reader) return 0;
  for (const wchar_t* query : kOrientationQueries)
    if (int orientation = QueryOrientation(reader.Get(), query)) return orientation;
  return 0;
}

}  // namespace glimm
