#include <algorithm>

#include "imgcont/img_container.h"
#include "imgcont/tone.h"

namespace glimm {

namespace {

// One pass over the source: each row read once, one grey byte per pixel written straight into
// the 8-bit rows. Both bitmaps are bottom-up with the same height, so memory row i of the source
// becomes memory row i of the target.
template <int BytesPerPixel>
void GreyRows(const Bitmap& source, Bitmap& target) {
  const int width = source.Width();
  for (int r = 0; r < source.Height(); ++r) {
    const uint8_t* s = source.ScanLine(r);
    uint8_t* d = target.ScanLine(r);
    for (int x = 0; x < width; ++x, s += BytesPerPixel)
      d[x] = static_cast<uint8_t>((unsigned{s[0]} + unsigned{s[1]} + unsigned{s[2]}) / 3u);
  }
}

template <typename ReportFailure>
bool ToneTrueColor(Bitmap& target, const Bitmap& source, int kind, ReportFailure reportFailure) {
  Bitmap toned;
  if (!toned.Create(source.Width(), source.Height(), PixelFormat::Bits8)) {
    reportFailure();
    return false;
  }
  if (source.Format() == PixelFormat::Bits24)
    GreyRows<3>(source, toned);
  else
    GreyRows<4>(source, toned);  // the fourth byte (alpha or padding) is ignored
  TonePaletteTable palette = TonePalette(kind);
  toned.SetPalette(std::vector<PaletteEntry>(palette.begin(), palette.end()));
  target = std::move(toned);
  return true;
}

// Palettised pictures keep their indices; each palette entry is toned from its own colour.
bool TonePalettised(Bitmap& target, const Bitmap& source, int kind) {
  Bitmap toned(source);
  if (toned.Empty() != source.Empty() || toned.Format() != source.Format()) return false;
  std::vector<PaletteEntry> palette = source.Palette();
  size_t limit = size_t{1} << FormatBitCount(source.Format());
  palette.resize(std::min(palette.size(), limit));
  for (PaletteEntry& e : palette) e = ToneColor(kind, GreyLevel(e.blue, e.green, e.red));
  toned.SetPalette(std::move(palette));
  toned.SetAlphaMeaningful(false);
  toned.SetTransparent(false, 0);
  target = std::move(toned);
  return true;
}

}  // namespace

bool ImgContainer::ToneConvert(Bitmap& target, const Bitmap& source, int kind) {
  switch (source.Format()) {
    case PixelFormat::Bits24:
    case PixelFormat::Bits32: return ToneTrueColor(target, source, kind, [this] { ReportAllocationFailure(); });
    case PixelFormat::Bits1:
    case PixelFormat::Bits4:
    case PixelFormat::Bits8: return TonePalettised(target, source, kind);
    default: return false;
  }
}

}  // namespace glimm
