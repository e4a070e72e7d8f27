// The Win32 build's decoder: every loader but the JPEG loader (jpeg_loader.h, the same on every
// platform) decodes through WIC (Windows Imaging Component). The loaders that name a format
// (bitmap, GIF, PNG) create that format's decoder, so content of another format fails there; the
// WIC loader lets WIC recognise the content, JPEG content included. WIC's JPEG decode stays here
// for the benchmarks that compare it with our own.

#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/bmp_reader.h"
#include "core/com_ptr_win32.h"
#include "core/file_system.h"
#include "core/wide_win32.h"
#include "imgcont/picture_decoder.h"
#include "imgcont/picture_header.h"
#include "imgcont/stop_stream_win32.h"
#include "imgcont/wic_colour_win32.h"
#include "imgcont/wic_orientation_win32.h"
#include "imgcont/wic_photo_facts_win32.h"
#include "imgcont/wic_pixels_win32.h"

namespace glimm {

namespace {

// What one load holds: the file's bytes, the WIC objects over them. A failed load leaves this
// in its loader's slot until the next load of the same kind frees it.
struct DecoderSlot {
  std::vector<uint8_t> bytes;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IStream> reading;  // the stream as the decoder reads it: it stops when the thread must end
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
};

const GUID* ContainerFor(LoaderKind kind) {
  switch (kind) {
    case LoaderKind::Bitmap:
      return &GUID_ContainerFormatBmp;
    case LoaderKind::Gif:
      return &GUID_ContainerFormatGif;
    case LoaderKind::Png:
      return &GUID_ContainerFormatPng;
    case LoaderKind::Jpeg:
      return &GUID_ContainerFormatJpeg;
    default:
      return nullptr;  // WIC recognises the content
  }
}

// The platform's error of a WIC step, as "step 0x88982F50".
String StepFailure(const char16_t* step, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return String(step) + u" " + Utf8ToString(code);
}

// Reads the file, refuses a header that claims more than the process can hold, and opens the
// first frame with the loader's decoder. Empty when it succeeds, else why it failed.
String OpenFirstFrame(LoaderKind kind, const String& path, DecoderSlot& slot) {
  String error;
  auto bytes = ReadFileBytes(path, &error, MaxBitmapBytes());
  if (!bytes) return u"read file: " + error;
  if (bytes->empty()) return u"empty file";
  slot.bytes = std::move(*bytes);
  if (auto claimed = ReadClaimedSize(slot.bytes); claimed && !ClaimedSizeFits(*claimed))
    return u"header claims a picture larger than the program can hold";
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, slot.factory.Put());
  if (FAILED(hr)) return StepFailure(u"create imaging factory", hr);
  if (FAILED(hr = slot.factory->CreateStream(slot.stream.Put())) ||
      FAILED(hr =
                 slot.stream->InitializeFromMemory(slot.bytes.data(), static_cast<DWORD>(slot.bytes.size()))))
    return StepFailure(u"create stream", hr);
  slot.reading = MakeStopAwareStream(slot.stream.As<IStream>());
  if (!slot.reading) return u"create stream: no memory";
  if (const GUID* container = ContainerFor(kind)) {
    if (FAILED(hr = slot.factory->CreateDecoder(*container, nullptr, slot.decoder.Put())))
      return StepFailure(u"create decoder", hr);
    if (FAILED(hr = slot.decoder->Initialize(slot.reading.Get(), WICDecodeMetadataCacheOnDemand)))
      return StepFailure(u"read header", hr);
  } else if (FAILED(hr = slot.factory->CreateDecoderFromStream(
                        slot.reading.Get(), nullptr, WICDecodeMetadataCacheOnDemand, slot.decoder.Put()))) {
    return StepFailure(u"recognise format", hr);
  }
  if (FAILED(hr = slot.decoder->GetFrame(0, slot.frame.Put()))) return StepFailure(u"open first frame", hr);
  return String();
}

// Bitmap loader: the file's own bit depth and palette. WIC hands run-length coded files out as
// 32-bit pixels; our own reader keeps their indices and palette, as WIC does for uncompressed
// files.
bool LoadBitmapFile(DecoderSlot& slot, Bitmap& target, PictureInfo& info) {
  const bool ownReader = IsRunLengthCodedBmp(slot.bytes) && ReadBmpBytes(slot.bytes, target);
  if (!ownReader && !CopyNativeFormat(slot.factory.Get(), slot.frame.Get(), target) &&
      !CopyAs32BitsAlpha(slot.factory.Get(), slot.frame.Get(), target))
    return false;
  if (target.Format() == PixelFormat::Bits32) target.SetAlphaMeaningful(false);  // BMP alpha is not drawn
  info = PictureInfo{target.Width(), target.Height(), ImgContainer::BitsPerPixel(target)};
  return true;
}

// PNG loader: partial transparency gives 32 bits with straight alpha; otherwise 1 bit for 1-bit,
// 4 bits for 2- and 4-bit, 8 bits for 8-bit palette pictures and 24 bits for the rest.
bool LoadPng(DecoderSlot& slot, Bitmap& target, PictureInfo& info) {
  auto facts = ReadPngFacts(slot.bytes);
  if (!facts) return false;
  IWICImagingFactory* factory = slot.factory.Get();
  IWICBitmapSource* frame = slot.frame.Get();
  bool copied = false;
  if (facts->transparency == PngTransparency::Partial) {
    copied = CopyAs32BitsAlpha(factory, frame, target);
  } else if (facts->bitDepth == 1 || (facts->colorType == 3 && facts->bitDepth == 8)) {
    copied =
        CopyNativeFormat(factory, frame, target) && ImgContainer::BitsPerPixel(target) == facts->bitDepth;
  } else if (facts->bitDepth == 2 || facts->bitDepth == 4) {
    copied = CopyAs4BitsIndexed(factory, frame, target);
  }
  // Grey and RGB pictures, and any indexed one the decoder hands out in another format.
  if (!copied) copied = CopyAs24Bits(factory, frame, target);
  if (!copied) return false;
  if (facts->transparency == PngTransparency::Bit) target.SetTransparent(true, facts->transparentColor);
  info = PictureInfo{static_cast<int32_t>(facts->width), static_cast<int32_t>(facts->height),
                     PngBitCount(facts->colorType, facts->bitDepth)};
  return true;
}

// WIC's own JPEG decode, as the JPEG loader was before it had a decoder of its own (jpeg_loader.h):
// reached only by the benchmarks that compare the two (the image container never asks for it).
// Always 24 bits, grey pictures too; CMYK pictures come out as their C, M, Y, K numbers.
bool LoadJpeg(DecoderSlot& slot, const JpegOptions& options, Bitmap& target, PictureInfo& info) {
  // Progressive display and smoothing are switches of the old JPEG decoder; WIC decodes the
  // whole picture at once with its own upsampling, so both settings arrive here and change
  // nothing that can be seen.
  (void)options;
  if (!CopyCmykAsIs(slot.frame.Get(), target) && !CopyAs24Bits(slot.factory.Get(), slot.frame.Get(), target))
    return false;
  info = PictureInfo{target.Width(), target.Height(), 24};
  return true;
}

// GIF loader: the first frame on the logical screen as an 8-bit picture with the frame's palette;
// pixels outside the frame take its transparent index (or index 0).
bool LoadGif(DecoderSlot& slot, Bitmap& target, PictureInfo& info) {
  auto facts = ReadGifFacts(slot.bytes);
  if (!facts || facts->width == 0 || facts->height == 0) return false;
  Bitmap frame;
  if (!CopyNativeFormat(slot.factory.Get(), slot.frame.Get(), frame) || frame.Format() != PixelFormat::Bits8)
    return false;
  std::vector<PaletteEntry> palette;
  int clear = -1;
  if (!ReadPalette(slot.factory.Get(), slot.frame.Get(), palette, &clear)) return false;
  Bitmap screen;
  if (!screen.Create(facts->width, facts->height, PixelFormat::Bits8)) return false;
  const uint8_t fill = static_cast<uint8_t>(clear >= 0 ? clear : 0);
  GifFrameBox box = facts->firstFrame.value_or(GifFrameBox{0, 0, frame.Width(), frame.Height()});
  for (int y = 0; y < screen.Height(); ++y) {
    uint8_t* row = screen.ScanLine(y);
    std::memset(row, fill, static_cast<size_t>(screen.Width()));
    int fy = y - box.top;
    if (fy < 0 || fy >= frame.Height()) continue;
    int from = std::max(0, box.left), to = std::min(screen.Width(), box.left + frame.Width());
    if (from < to)
      std::memcpy(row + from, frame.ScanLine(fy) + (from - box.left), static_cast<size_t>(to - from));
  }
  if (clear >= 0) {
    const PaletteEntry& c = palette[static_cast<size_t>(clear)];
    screen.SetTransparent(true, uint32_t{c.red} | (uint32_t{c.green} << 8) | (uint32_t{c.blue} << 16));
  }
  screen.SetPalette(std::move(palette));
  target = std::move(screen);
  info = PictureInfo{facts->width, facts->height, facts->deepestTableBits};
  return true;
}

// WIC loader: the frame as the decoder renders it, uncompressed; formats a bitmap cannot hold
// become 32 bits with straight alpha.
bool LoadAnyWic(DecoderSlot& slot, Bitmap& target, PictureInfo& info) {
  if (!CopyCmykAsIs(slot.frame.Get(), target) &&
      !CopyNativeFormat(slot.factory.Get(), slot.frame.Get(), target) &&
      !CopyAs32BitsAlpha(slot.factory.Get(), slot.frame.Get(), target))
    return false;
  info = PictureInfo{target.Width(), target.Height(), ImgContainer::BitsPerPixel(target)};
  return true;
}

class WicDecoder : public PictureDecoder {
 public:
  bool Load(LoaderKind kind, const String& path, const JpegOptions& jpeg, Bitmap& target, PictureInfo& info,
            int& orientation, PictureColourSource& colour) override {
    orientation = 0;
    // Plain BMP files need no slot: their decoder lives for this call only.
    DecoderSlot bitmapSlot;
    std::optional<DecoderSlot>& slot = SlotOf(kind);
    DecoderSlot* work = &bitmapSlot;
    if (kind != LoaderKind::Bitmap) {
      slot.reset();  // a leftover of a failed load of this kind goes first
      work = &slot.emplace();
    }
    ClearFailure();
    if (String failure = OpenFirstFrame(kind, path, *work); !failure.empty()) return Fail(std::move(failure));
    // The pixel copies fail when the format converter refuses the picture's format or memory
    // runs out; their own steps say no more than that.
    if (!Decode(kind, *work, jpeg, target, info)) return Fail(u"copy pixels in the loader's format");
    orientation = ReadPictureOrientation(work->decoder.Get(), work->frame.Get(), work->bytes);
    colour = ReadWicColour(work->factory.Get(), work->frame.Get(), work->bytes);
    info.facts = ReadPictureFacts(work->frame.Get(), work->bytes);
    // A CMYK frame the loader could only take through WIC's own conversion is RGB by now.
    if (colour.model == PictureColourSource::Model::Cmyk && target.Format() != PixelFormat::Bits32)
      colour.model = PictureColourSource::Model::Rgb;
    slot.reset();
    return true;
  }

  bool SlotHeld(LoaderKind kind) const override {
    return kind != LoaderKind::Bitmap && kind != LoaderKind::None && slots_[Index(kind)].has_value();
  }

 private:
  static size_t Index(LoaderKind kind) { return static_cast<size_t>(kind); }
  std::optional<DecoderSlot>& SlotOf(LoaderKind kind) { return slots_[Index(kind)]; }

  static bool Decode(LoaderKind kind, DecoderSlot& slot, const JpegOptions& jpeg, Bitmap& target,
                     PictureInfo& info) {
    switch (kind) {
      case LoaderKind::Bitmap:
        return LoadBitmapFile(slot, target, info);
      case LoaderKind::Gif:
        return LoadGif(slot, target, info);
      case LoaderKind::Png:
        return LoadPng(slot, target, info);
      case LoaderKind::Jpeg:
        return LoadJpeg(slot, jpeg, target, info);
      case LoaderKind::Wic:
        return LoadAnyWic(slot, target, info);
      default:
        return false;
    }
  }

  std::array<std::optional<DecoderSlot>, 6> slots_;
};

}  // namespace

std::unique_ptr<PictureDecoder> MakePictureDecoder() { return std::make_unique<WicDecoder>(); }

}  // namespace glimm
