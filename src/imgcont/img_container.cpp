#include "imgcont/img_container.h"

#include <new>
#include <utility>

#include "core/dos_time.h"
#include "core/file_system.h"
#include "imgcont/dib_header.h"
#include "imgcont/jpeg_loader.h"
#include "imgcont/picture_colour.h"
#include "imgcont/picture_decoder.h"
#include "imgcont/upright.h"

namespace glimm {

struct ImgContainer::Impl {
  std::unique_ptr<PictureDecoder> decoder = MakePictureDecoder();
  JpegLoader jpegLoader;
  bool jpegThroughWic = false;
  JpegOptions jpeg;
  std::function<void(const String&, const String&)> reporter = ShowPlatformError;
  // The headers of the DIB built last; refreshed by every BuildDibStream call, read by nobody else.
  DibHeaderTemplate dibHeaderTemplate;
  String failure;  // why the last load failed
  PictureColours colours;
  ColourReport colourReport;  // of the last picture loaded
  PictureInfo lastPicture;    // of the last picture loaded
};

ImgContainer::ImgContainer() : impl_(std::make_unique<Impl>()) {}
ImgContainer::~ImgContainer() = default;

bool ImgContainer::LoadPicture(const String& path, Bitmap& target, const DisplayColour& display) {
  return Load(path, target, display, nullptr, nullptr);
}

bool ImgContainer::LoadPictureShown(const String& path, Bitmap& target, const DisplayColour& display,
                                    const ShownSizeRule& shown, Size* fullSize) {
  return Load(path, target, display, &shown, fullSize);
}

PictureInfo ImgContainer::LastPicture() const { return impl_->lastPicture; }

int ImgContainer::LastJpegScaleEighths() const { return impl_->jpegLoader.LastScaleEighths(); }

bool ImgContainer::Load(const String& path, Bitmap& target, const DisplayColour& display,
                        const ShownSizeRule* shown, Size* fullSize) {
  impl_->failure.clear();
  if (PathHasInvalidChars(path)) {
    impl_->failure = u"invalid characters in the path";
    return false;
  }
  LoaderKind kind = ChooseLoader(UpperExtension(path));
  if (kind == LoaderKind::None) {
    impl_->failure = u"no loader for this extension";  // metafiles are never converted to bitmaps
    return false;
  }
  Bitmap decoded;
  PictureInfo info;
  int orientation = 0;
  PictureColourSource colour;
  const bool ownJpeg = kind == LoaderKind::Jpeg && !impl_->jpegThroughWic;
  const bool loaded =
      ownJpeg ? impl_->jpegLoader.Load(path, impl_->jpeg, shown, decoded, info, orientation, colour)
              : impl_->decoder->Load(kind, path, impl_->jpeg, decoded, info, orientation, colour);
  if (!loaded) {
    impl_->failure = ownJpeg ? impl_->jpegLoader.LastFailure() : impl_->decoder->LastFailure();
    target.Clear();
    return false;
  }
  impl_->colourReport = impl_->colours.Convert(decoded, colour, display);
  // Everything after the decode (placement, overlay size, tone, effects, preview) sees the
  // picture standing as the camera saw it. Without the memory for the turn it shows as stored.
  if (TurnUpright(decoded, orientation) && OrientationSwapsSides(orientation))
    std::swap(info.Width, info.Height);
  // A JPEG may have been decoded smaller; its full size is the one the file gives.
  if (fullSize) *fullSize = ownJpeg ? Size{info.Width, info.Height} : Size{decoded.Width(), decoded.Height()};
  // Where the photo records no date, the file's last write stands in (the directory entry, not the
  // file's contents).
  if (!info.facts.taken) info.facts.fileWritten = UnpackDosDateTime(FileAgeDos(path));
  target = std::move(decoded);
  impl_->lastPicture = std::move(info);
  return true;
}

const String& ImgContainer::LastLoadFailure() const { return impl_->failure; }

const ColourReport& ImgContainer::LastColourReport() const { return impl_->colourReport; }

bool ImgContainer::DecoderSlotHeld(LoaderKind kind) const {
  return kind == LoaderKind::Jpeg ? impl_->jpegLoader.SlotHeld() : impl_->decoder->SlotHeld(kind);
}

int ImgContainer::BitsPerPixel(const Bitmap& bitmap) {
  if (const int bits = FormatColorBits(bitmap.Format()); bits != 0) return bits;
  // Device and custom formats: bits from the distance between two rows. Its magnitude is used (a
  // bottom-up DIB's second row lies before its first), and an empty bitmap gives 0 instead of a
  // division by zero.
  if (bitmap.Width() <= 0) return 0;
  return static_cast<int>(static_cast<uint32_t>(bitmap.Stride()) / static_cast<uint32_t>(bitmap.Width()) * 8);
}

uint8_t* ImgContainer::BuildDibStream(std::vector<uint8_t>& stream, int code, int width, int height,
                                      uint8_t** header, int* stride) {
  DibHeaderTemplate& t = impl_->dibHeaderTemplate;
  t = MakeDibHeader(code, width, height);
  // A size above what one bitmap may hold counts as memory that could not be obtained, so the
  // 32-bit build never tries to reserve gigabytes.
  bool obtained = t.streamBytes <= MaxBitmapBytes();
  if (obtained) {
    try {
      stream.resize(t.fileSize);
    } catch (const std::bad_alloc&) {
      obtained = false;
    } catch (const std::length_error&) {
      obtained = false;
    }
  }
  if (!obtained || stream.size() != t.streamBytes) {
    ReportAllocationFailure();
    return nullptr;
  }
  WriteDibHeader(t, stream.data());
  if (header) *header = stream.data() + 14;
  if (stride) *stride = static_cast<int>(t.stride);
  uint8_t* pixels = stream.data() + t.pixelOffset;
  if (t.height == 0) return pixels;  // no rows: nothing to point into
  return pixels + static_cast<size_t>(t.height - 1) * t.stride;
}

void ImgContainer::ReportAllocationFailure() {
  if (impl_->reporter) impl_->reporter(u"メモリが確保出来ません!!", u"Error!!");
}

int ImgContainer::PictureKind(const String& path) {
  if (PathHasInvalidChars(path)) return 99;
  return PictureKindOfExtension(UpperExtension(path));
}

void ImgContainer::SetJpegThroughWic(bool on) { impl_->jpegThroughWic = on; }

bool ImgContainer::JpegThroughWic() const { return impl_->jpegThroughWic; }

void ImgContainer::SetJpegOptions(bool progressiveDisplay, bool smoothing) {
  impl_->jpeg = JpegOptions{progressiveDisplay, smoothing};
}

void ImgContainer::GetJpegOptions(bool* progressiveDisplay, bool* smoothing) const {
  *progressiveDisplay = impl_->jpeg.progressiveDisplay;
  *smoothing = impl_->jpeg.smoothing;
}

void ImgContainer::SetErrorReporter(std::function<void(const String& text, const String& caption)> reporter) {
  impl_->reporter = std::move(reporter);
}

ImgContainer& TheImgContainer() {
  static ImgContainer container;
  return container;
}

}  // namespace glimm
