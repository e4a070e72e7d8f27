/*
 * Moves the rows of a decoded WIC source into a Bitmap, one CopyPixels call per row. Each copy
 * function looks at the source's pixel format and creates the target at the source's size. It then
 * either lets WIC write into the target's scan lines or reads into a row buffer and converts from
 * there. The 24-bit and the alpha copy fall back on WIC's format converter for layouts they don't
 * know. After a false result the target may already be created and partly filled, so its contents
 * mean nothing then.
 */
#include "imgcont/wic_pixels_win32.h"

#include <vector>

#include "core/thread_stop.h"
#include "core/tick_gate.h"
#include "imgcont/picture_header.h"
#include "imgcont/row_expand.h"

namespace glimm {

namespace {

using RowConverter = void (*)(const uint8_t* source, uint8_t* target, int width);

// Rows decoded between two looks at the thread's stop request and at the show's ticks: a band of a
// 50-megapixel photograph decodes in a few milliseconds.
constexpr int kRowsPerBand = 64;

// Row 0 counts as a band start, so even a picture of ten rows looks once before its first row; one
// of 200 rows looks at 0, 64, 128 and 192. The stop request is read after giving way to the ticks,
// so a request made meanwhile is seen at once.
bool StopBetweenBands(int y) {
  if (y % kRowsPerBand != 0) return false;
  GiveWayToTicks();
  return ThreadStopRequested();
}

// Sizes become int here, hence the upper limit of 0x7FFFFFFF. ClaimedSizeFits has its say before a
// bitmap is created from the size. Width and height are written only on success.
bool SourceSize(IWICBitmapSource* source, int& width, int& height) {
  UINT w = 0, h = 0;
  if (FAILED(source->GetSize(&w, &h)) || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  if (!ClaimedSizeFits(ClaimedSize{w, h})) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Has to come before either row copy: both take the width and the number of rows from the target,
// not from the source.
bool CreateLike(IWICBitmapSource* source, PixelFormat format, Bitmap& target) {
  int width = 0, height = 0;
  return SourceSize(source, width, height) && target.Create(width, height, format);
}

// Rows of the source's own layout go straight into the target's scan lines.
bool CopyRowsStraight(IWICBitmapSource* source, Bitmap& target) {
  // The target's stride describes the source's rows too, so this works only where both have the
  // same layout. The callers see to that by comparing the format first.
  const UINT stride = static_cast<UINT>(target.Stride());
  for (int y = 0; y < target.Height(); ++y) {
    if (StopBetweenBands(y)) return false;
    WICRect row{0, y, target.Width(), 1};
    // With a single row per call the stride is also the whole buffer size.
    if (FAILED(source->CopyPixels(&row, stride, stride, target.ScanLine(y)))) return false;
  }
  return true;
}

// Rows of sourceBits per pixel, converted one by one into the target's scan lines.
bool CopyRowsConverted(IWICBitmapSource* source, int sourceBits, RowConverter convert, Bitmap& target) {
  // Counted from the source's depth, not the target's: 100 pixels of 64 bits take 800 bytes, while
  // the same row in a 24-bit target holds 300 bytes of pixels. sourceBits therefore has to match
  // what the converter function reads, or it would run past the buffer.
  const UINT stride = static_cast<UINT>(Bitmap::StrideFor(target.Width(), sourceBits));
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < target.Height(); ++y) {
    if (StopBetweenBands(y)) return false;
    WICRect rect{0, y, target.Width(), 1};
    if (FAILED(source->CopyPixels(&rect, stride, stride, row.data()))) return false;
    convert(row.data(), target.ScanLine(y), target.Width());
  }
  return true;
}

// Empty on any failure. A result is no promise that the rows will come: the converter does its
// work when CopyPixels pulls them, so the copy can still fail. No palette is passed, which suits
// the true-colour formats asked for here.
ComPtr<IWICBitmapSource> Converted(IWICImagingFactory* factory, IWICBitmapSource* source,
                                   REFWICPixelFormatGUID format) {
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.Put()))) return {};
  BOOL can = FALSE;
  WICPixelFormatGUID from{};
  if (FAILED(source->GetPixelFormat(&from)) || FAILED(converter->CanConvert(from, format, &can)) || !can)
    return {};
  if (FAILED(converter->Initialize(source, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return {};
  return converter.As<IWICBitmapSource>();
}

// A failed query gives the undefined format, which equals none of the formats compared with, so it
// takes the same path as an unknown one.
WICPixelFormatGUID FormatOf(IWICBitmapSource* source) {
  WICPixelFormatGUID format{};
  if (FAILED(source->GetPixelFormat(&format))) return GUID_WICPixelFormatUndefined;
  return format;
}

// The palette is read first, so a source without one fails before the target is touched.
bool CopyIndexed(IWICImagingFactory* factory, IWICBitmapSource* source, PixelFormat format, Bitmap& target) {
  std::vector<PaletteEntry> palette;
  if (!ReadPalette(factory, source, palette, nullptr) || !CreateLike(source, format, target) ||
      !CopyRowsStraight(source, target))
    return false;
  target.SetPalette(std::move(palette));
  return true;
}

// For sources whose samples are grey levels and that bring no palette: the samples are stored
// unchanged and become indices into the ramp the caller supplies.
bool CopyWithPalette(IWICBitmapSource* source, PixelFormat format, std::vector<PaletteEntry> palette,
                     Bitmap& target) {
  if (!CreateLike(source, format, target) || !CopyRowsStraight(source, target)) return false;
  target.SetPalette(std::move(palette));
  return true;
}

// Shared by the native and the 24-bit copy, so 8-bit grey comes out the same from both.
bool CopyGreyAs24(IWICBitmapSource* source, Bitmap& target) {
  return CreateLike(source, PixelFormat::Bits24, target) &&
         CopyRowsConverted(source, 8, GreyToBgrRow, target);
}

}  // namespace

bool ReadPalette(IWICImagingFactory* factory, IWICBitmapSource* source, std::vector<PaletteEntry>& palette,
                 int* firstClear) {
  ComPtr<IWICPalette> wicPalette;
  if (FAILED(factory->CreatePalette(wicPalette.Put())) || FAILED(source->CopyPalette(wicPalette.Get())))
    return false;
  UINT count = 0;
  // Byte-sized indices reach 256 entries at most, and an empty palette counts as none.
  if (FAILED(wicPalette->GetColorCount(&count)) || count == 0 || count > 256) return false;
  std::vector<WICColor> colors(count);
  UINT actual = 0;
  if (FAILED(wicPalette->GetColors(count, colors.data(), &actual))) return false;
  // WIC may deliver fewer colours than it counted, so the palette takes the delivered number.
  palette.assign(actual, PaletteEntry{});
  if (firstClear) *firstClear = -1;
  for (UINT i = 0; i < actual; ++i) {
    WICColor c = colors[i];  // 0xAARRGGBB
    // The casts keep the low byte of each shift: 0x00FF8040 is stored as 0x40, 0x80, 0xFF, 0. Its
    // alpha of 0 also makes it a candidate for firstClear, while an alpha of 1 would not. Apart
    // from that index, alpha is dropped.
    palette[i] =
        PaletteEntry{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0};
    if (firstClear && *firstClear < 0 && (c >> 24) == 0) *firstClear = static_cast<int>(i);
  }
  return true;
}

// Never uses the format converter: a layout outside this list, such as 48-bit RGB, gives false and
// leaves the target alone. The factory serves only to read palettes.
bool CopyNativeFormat(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target) {
  const WICPixelFormatGUID f = FormatOf(source);
  if (f == GUID_WICPixelFormat1bppIndexed) return CopyIndexed(factory, source, PixelFormat::Bits1, target);
  if (f == GUID_WICPixelFormat4bppIndexed) return CopyIndexed(factory, source, PixelFormat::Bits4, target);
  if (f == GUID_WICPixelFormat8bppIndexed) return CopyIndexed(factory, source, PixelFormat::Bits8, target);
  if (f == GUID_WICPixelFormatBlackWhite)
    return CopyWithPalette(source, PixelFormat::Bits1, GreyRamp(1), target);
  if (f == GUID_WICPixelFormat8bppGray) return CopyGreyAs24(source, target);
  if (f == GUID_WICPixelFormat16bppBGR555)
    return CreateLike(source, PixelFormat::Bits15, target) && CopyRowsStraight(source, target);
  if (f == GUID_WICPixelFormat16bppBGR565)
    return CreateLike(source, PixelFormat::Bits16, target) && CopyRowsStraight(source, target);
  if (f == GUID_WICPixelFormat24bppBGR)
    return CreateLike(source, PixelFormat::Bits24, target) && CopyRowsStraight(source, target);
  if (f == GUID_WICPixelFormat32bppBGR)
    return CreateLike(source, PixelFormat::Bits32, target) && CopyRowsStraight(source, target);
  if (f == GUID_WICPixelFormat32bppBGRA) {
    if (!CreateLike(source, PixelFormat::Bits32, target) || !CopyRowsStraight(source, target)) return false;
    // 32bppBGR is copied in just the same way; this mark alone tells that the fourth byte is alpha
    // here.
    target.SetAlphaMeaningful(true);
    return true;
  }
  return false;
}

// Tries the direct layouts first, then up to three conversions. Each attempt creates the target
// anew, so rows left by a failed one do not survive into the next. Indexed sources match no direct
// case and take the converter.
bool CopyAs24Bits(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target) {
  const WICPixelFormatGUID f = FormatOf(source);
  // Formats whose rows we narrow ourselves: no format converter involved.
  if (f == GUID_WICPixelFormat24bppBGR)
    return CreateLike(source, PixelFormat::Bits24, target) && CopyRowsStraight(source, target);
  if (f == GUID_WICPixelFormat8bppGray) return CopyGreyAs24(source, target);
  if (f == GUID_WICPixelFormat48bppRGB)  // Wine's converter refuses 16-bit samples
    return CreateLike(source, PixelFormat::Bits24, target) &&
           CopyRowsConverted(source, 48, Rgb48ToBgrRow, target);
  if (f == GUID_WICPixelFormat16bppGray)
    return CreateLike(source, PixelFormat::Bits24, target) &&
           CopyRowsConverted(source, 16, Grey16ToBgrRow, target);
  // Grey and RGB pictures with a transparent sample value arrive with an alpha channel, which
  // the 24-bit picture leaves out (the transparent colour stands for it).
  if (f == GUID_WICPixelFormat32bppBGRA || f == GUID_WICPixelFormat32bppBGR)
    return CreateLike(source, PixelFormat::Bits24, target) &&
           CopyRowsConverted(source, 32, BgraToBgrRow, target);
  if (f == GUID_WICPixelFormat64bppRGBA)
    return CreateLike(source, PixelFormat::Bits24, target) &&
           CopyRowsConverted(source, 64, Rgba64ToBgrRow, target);
  // Anything else goes through the format converter. Wine's may take a conversion on and then
  // refuse the copy, so each way is tried to its end before the next.
  if (ComPtr<IWICBitmapSource> bgr = Converted(factory, source, GUID_WICPixelFormat24bppBGR);
      bgr && CreateLike(bgr.Get(), PixelFormat::Bits24, target) && CopyRowsStraight(bgr.Get(), target))
    return true;
  // The second way asks for BGRA and drops the alpha in our own row function, for converters that
  // fail on 24 bits.
  if (ComPtr<IWICBitmapSource> bgra = Converted(factory, source, GUID_WICPixelFormat32bppBGRA);
      bgra && CreateLike(bgra.Get(), PixelFormat::Bits24, target) &&
      CopyRowsConverted(bgra.Get(), 32, BgraToBgrRow, target))
    return true;
  ComPtr<IWICBitmapSource> rgba64 = Converted(factory, source, GUID_WICPixelFormat64bppRGBA);
  return rgba64 && CreateLike(rgba64.Get(), PixelFormat::Bits24, target) &&
         CopyRowsConverted(rgba64.Get(), 64, Rgba64ToBgrRow, target);
}

// Premultiplied sources match neither direct case, so they pass through the converter, which
// delivers straight alpha.
bool CopyAs32BitsAlpha(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target) {
  const WICPixelFormatGUID f = FormatOf(source);
  bool copied = false;
  if (f == GUID_WICPixelFormat64bppRGBA) {
    copied = CreateLike(source, PixelFormat::Bits32, target) &&
             CopyRowsConverted(source, 64, Rgba64ToBgraRow, target);
  } else if (f == GUID_WICPixelFormat32bppBGRA) {
    copied = CreateLike(source, PixelFormat::Bits32, target) && CopyRowsStraight(source, target);
  } else {
    // As for 24 bits: a conversion the converter refuses halfway is tried another way.
    ComPtr<IWICBitmapSource> bgra = Converted(factory, source, GUID_WICPixelFormat32bppBGRA);
    copied =
        bgra && CreateLike(bgra.Get(), PixelFormat::Bits32, target) && CopyRowsStraight(bgra.Get(), target);
    // Reached both when no BGRA converter could be made and when its rows failed partway.
    if (!copied) {
      ComPtr<IWICBitmapSource> rgba64 = Converted(factory, source, GUID_WICPixelFormat64bppRGBA);
      copied = rgba64 && CreateLike(rgba64.Get(), PixelFormat::Bits32, target) &&
               CopyRowsConverted(rgba64.Get(), 64, Rgba64ToBgraRow, target);
    }
  }
  if (!copied) return false;
  // Set only once all rows are in, whichever way they came.
  target.SetAlphaMeaningful(true);
  return true;
}

// Two-bit sources keep their palette or ramp unchanged, so a widened index must still name the
// same entry.
bool CopyAs4BitsIndexed(IWICImagingFactory* factory, IWICBitmapSource* source, Bitmap& target) {
  const WICPixelFormatGUID f = FormatOf(source);
  if (f == GUID_WICPixelFormat4bppIndexed) return CopyIndexed(factory, source, PixelFormat::Bits4, target);
  if (f == GUID_WICPixelFormat4bppGray)
    return CopyWithPalette(source, PixelFormat::Bits4, GreyRamp(4), target);
  std::vector<PaletteEntry> palette;
  // ReadPalette runs only for the two-bit indexed format; any other layout ends in false with the
  // target untouched.
  if (f == GUID_WICPixelFormat2bppGray) {
    palette = GreyRamp(2);
  } else if (f != GUID_WICPixelFormat2bppIndexed || !ReadPalette(factory, source, palette, nullptr)) {
    return false;
  }
  if (!CreateLike(source, PixelFormat::Bits4, target) ||
      !CopyRowsConverted(source, 2, ExpandTwoBitRow, target))
    return false;
  target.SetPalette(std::move(palette));
  return true;
}

// Bits32 serves as a mere container of four bytes per pixel. Nothing set here tells the target
// from a BGR picture, so the caller has to remember what it holds.
bool CopyCmykAsIs(IWICBitmapSource* source, Bitmap& target) {
  return IsEqualGUID(FormatOf(source), GUID_WICPixelFormat32bppCMYK) &&
         CreateLike(source, PixelFormat::Bits32, target) && CopyRowsStraight(source, target);
}

}  // namespace glimm
