#include <algorithm>

#include "core/tick_gate.h"
#include "imgcont/grey_rows.h"
#include "imgcont/img_container.h"
#include "imgcont/tone.h"

namespace glimm {

namespace {

// The show's worker makes start tones of whole 4K pictures (and faults their fresh memory in): it
// gives way to the show's ticks every so many rows.
constexpr int kRowsBetweenTicks = 64;

// One pass over the source: each row read once, one grey byte per pixel written straight into
// the 8-bit rows. Both bitmaps are bottom-up with the same height, so memory row i of the source
// becomes memory row i of the target. The rows are taken in memory order, bottom row first: the
// processor's prefetch follows memory read upwards, and walking the rows top-down (downwards in
// memory) made the pass more than twice as slow.
void GreyRows(const Bitmap& source, Bitmap& target) {
  auto greyRow = source.Format() == PixelFormat::Bits24 ? GreyRow24 : GreyRow32;
  for (int r = source.Height() - 1; r >= 0; --r) {
    if (r % kRowsBetweenTicks == 0) GiveWayToTicks();
    greyRow(source.ScanLine(r), target.ScanLine(r), source.Width());
  }
}

// A target that already is an 8-bit picture of the source's size keeps its pixel memory: a caller
// that tones picture after picture into the same bitmap then allocates (and faults in) nothing.
bool CanReuse(const Bitmap& target, const Bitmap& source) {
  return target.Format() == PixelFormat::Bits8 && target.Width() == source.Width() &&
         target.Height() == source.Height() && target.Bits() != nullptr;
}

template <typename ReportFailure>
bool ToneTrueColor(Bitmap& target, const Bitmap& source, int kind, ReportFailure reportFailure) {
  TonePaletteTable palette = TonePalette(kind);
  if (CanReuse(target, source)) {
    GreyRows(source, target);
    target.SetPalette(std::vector<PaletteEntry>(palette.begin(), palette.end()));
    target.SetAlphaMeaningful(false);
    target.SetTransparent(false, 0);
    return true;
  }
  Bitmap toned;
  if (!toned.Create(source.Width(), source.Height(), PixelFormat::Bits8)) {
    reportFailure();
    return false;
  }
  GreyRows(source, toned);
  toned.SetPalette(std::vector<PaletteEntry>(palette.begin(), palette.end()));
  target = std::move(toned);
  return true;
}

// Palettised pictures keep their indices; each palette entry is toned from its own colour.
bool TonePalettised(Bitmap& target, const Bitmap& source, int kind) {
  Bitmap toned(source);
  if (toned.Empty() != source.Empty() || toned.Format() != source.Format()) return false;
  std::vector<PaletteEntry> palette = source.Palette();
  size_t limit = size_t{1} << FormatStorageBits(source.Format());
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
    case PixelFormat::Bits32:
      return ToneTrueColor(target, source, kind, [this] { ReportAllocationFailure(); });
    case PixelFormat::Bits1:
    case PixelFormat::Bits4:
    case PixelFormat::Bits8:
      return TonePalettised(target, source, kind);
    default:
      return false;
  }
}

}  // namespace glimm
