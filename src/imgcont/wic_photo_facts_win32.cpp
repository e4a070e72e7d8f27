#include "imgcont/wic_photo_facts_win32.h"

#include <windows.h>

#include <cstring>

#include "core/com_ptr_win32.h"
#include "imgcont/container_walk.h"
#include "imgcont/tiff_walk.h"

namespace glimm {

namespace {

class QueryValue {
 public:
  QueryValue(IWICMetadataQueryReader* reader, const wchar_t* name) {
    PropVariantInit(&value_);
    found_ = SUCCEEDED(reader->GetMetadataByName(name, &value_));
  }
  ~QueryValue() { PropVariantClear(&value_); }
  QueryValue(const QueryValue&) = delete;
  QueryValue& operator=(const QueryValue&) = delete;
  const PROPVARIANT* Get() const { return found_ ? &value_ : nullptr; }

 private:
  PROPVARIANT value_;
  bool found_ = false;
};

String TextOf(IWICMetadataQueryReader* reader, const wchar_t* name) {
  QueryValue value(reader, name);
  const PROPVARIANT* v = value.Get();
  if (!v) return {};
  if (v->vt == VT_LPWSTR && v->pwszVal) return Trim(String(reinterpret_cast<const char16_t*>(v->pwszVal)));
  if (v->vt == VT_LPSTR && v->pszVal) return Trim(Utf8ToString(v->pszVal));
  return {};
}

std::optional<LocalDateTime> DateOf(IWICMetadataQueryReader* reader) {
  for (const wchar_t* name :
       {L"/ifd/exif/{ushort=36867}", L"/ifd/exif/{ushort=36868}", L"/ifd/{ushort=306}"}) {
    QueryValue value(reader, name);
    const PROPVARIANT* v = value.Get();
    if (v && v->vt == VT_LPSTR && v->pszVal) {
      const char* text = v->pszVal;
      if (std::optional<LocalDateTime> t =
              ParseExifDateTime(ByteView(reinterpret_cast<const uint8_t*>(text), std::strlen(text))))
        return t;
    }
  }
  return std::nullopt;
}

// Degrees from the three rationals WIC gives as unsigned 64-bit numbers (numerator low).
std::optional<double> DegreesOf(IWICMetadataQueryReader* reader, const wchar_t* name) {
  QueryValue value(reader, name);
  const PROPVARIANT* v = value.Get();
  if (!v || v->vt != (VT_VECTOR | VT_UI8) || v->cauh.cElems != 3) return std::nullopt;
  double degrees = 0, unit = 1;
  for (ULONG i = 0; i < 3; ++i, unit *= 60) {
    const ULONGLONG r = v->cauh.pElems[i].QuadPart;
    const uint32_t numerator = static_cast<uint32_t>(r), denominator = static_cast<uint32_t>(r >> 32);
    if (denominator == 0) return std::nullopt;
    degrees += static_cast<double>(numerator) / denominator / unit;
  }
  return degrees;
}

int SignOf(IWICMetadataQueryReader* reader, const wchar_t* name, char16_t positive, char16_t negative) {
  const String ref = TextOf(reader, name);
  if (ref == String(1, positive)) return 1;
  if (ref == String(1, negative)) return -1;
  return 0;
}

PhotoFacts QueryFacts(IWICMetadataQueryReader* reader) {
  PhotoFacts facts;
  facts.taken = DateOf(reader);
  const String make = TextOf(reader, L"/ifd/{ushort=271}");
  const String model = TextOf(reader, L"/ifd/{ushort=272}");
  if (model.empty())
    facts.camera = make;
  else if (make.empty() ||
           (model.size() >= make.size() && EqualsIgnoreCase(StringView(model).substr(0, make.size()), make)))
    facts.camera = model;
  else
    facts.camera = make + u" " + model;
  const int latitudeSign = SignOf(reader, L"/ifd/gps/{ushort=1}", u'N', u'S');
  const int longitudeSign = SignOf(reader, L"/ifd/gps/{ushort=3}", u'E', u'W');
  const std::optional<double> latitude = DegreesOf(reader, L"/ifd/gps/{ushort=2}");
  const std::optional<double> longitude = DegreesOf(reader, L"/ifd/gps/{ushort=4}");
  if (latitudeSign && longitudeSign && latitude && longitude && *latitude <= 90 && *longitude <= 180)
    facts.position = GeoPosition{latitudeSign * *latitude, longitudeSign * *longitude};
  return facts;
}

}  // namespace

PhotoFacts ReadPictureFacts(IWICBitmapFrameDecode* frame, ByteView bytes) {
  // Our reader knows these containers wherever the program runs (Wine has no metadata readers).
  if (IsJpegFile(bytes) || IsPngFile(bytes) || IsWebpFile(bytes) || OpenTiff(bytes))
    return ReadContainerPhotoFacts(bytes);
  if (!frame) return {};
  ComPtr<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(reader.Put())) || !reader) return {};
  return QueryFacts(reader.Get());
}

}  // namespace glimm
