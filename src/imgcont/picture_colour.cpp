#include "imgcont/picture_colour.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "imgcont/colour_lut.h"
#include "imgcont/icc_profile.h"
#include "imgcont/profile_builder.h"
#include "core/thread_stop.h"
#include "core/tick_gate.h"

namespace glimm {

String ColourReport::Describe() const {
  String line = u"carried " + carried + u"; ";
  if (converted) {
    line += u"converted to " + display;
    if (!problem.empty()) line += u" (" + problem + u")";
  } else {
    line += u"not converted";
    if (!problem.empty()) line += u" (" + problem + u")";
  }
  return line;
}

void CmykToBgrPlain(const uint8_t* cmyk, uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const int white = 255 - cmyk[3];
    bgr[0] = static_cast<uint8_t>((255 - cmyk[2]) * white / 255);
    bgr[1] = static_cast<uint8_t>((255 - cmyk[1]) * white / 255);
    bgr[2] = static_cast<uint8_t>((255 - cmyk[0]) * white / 255);
  }
}

namespace {

// The rows of a picture are converted in bands; between two bands a thread asked to end stops.
constexpr int kBandRows = 64;

// The profile the picture's numbers are in, as far as the picture says.
struct SourceProfile {
  std::vector<uint8_t> bytes;  // empty: sRGB
  String said;                 // how the picture said it
  String problem;              // a profile the file carries that could not be taken
};

bool Near(Chromaticity a, Chromaticity b) {
  return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01;
}

// gAMA and cHRM chunks that say sRGB in their own terms (many writers put gAMA 1/2.2 and sRGB's
// chromaticities instead of an sRGB chunk): read as sRGB, as browsers and libpng do, rather than as
// a pure 2.2 curve that darkens the shadows slightly.
bool SaysSrgb(const FileColourTag& tag) {
  const RgbPrimaries srgb = SrgbPrimaries();
  const bool curve = tag.curve.kind == ToneCurve::Kind::Srgb ||
                     (tag.curve.kind == ToneCurve::Kind::Gamma && std::fabs(tag.curve.gamma - 2.2) < 0.05);
  return curve && Near(tag.primaries.red, srgb.red) && Near(tag.primaries.green, srgb.green) &&
         Near(tag.primaries.blue, srgb.blue) && Near(tag.primaries.white, srgb.white);
}

SourceProfile ChooseSourceProfile(const PictureColourSource& source) {
  SourceProfile chosen;
  const FileColourTag& tag = source.fileTag;
  chosen.problem = tag.problem;
  if (!source.codecProfile.empty()) {
    chosen.bytes = source.codecProfile;
    chosen.said = u"embedded profile";
    return chosen;
  }
  switch (tag.kind) {
    case FileColourTag::Kind::Profile:
      chosen.bytes = tag.profile;
      chosen.said = u"embedded profile";
      break;
    case FileColourTag::Kind::Srgb:
      chosen.said = u"PNG sRGB chunk";
      break;
    case FileColourTag::Kind::GammaChroma:
      if (SaysSrgb(tag)) {
        chosen.said = u"PNG gAMA/cHRM chunks of sRGB";
        break;
      }
      chosen.bytes = BuildRgbProfile(tag.primaries, tag.curve, u"PNG gAMA/cHRM");
      chosen.said = chosen.bytes.empty() ? u"taken as sRGB: its PNG cHRM chunk makes no colour space"
                                         : u"PNG gAMA/cHRM chunks";
      break;
    case FileColourTag::Kind::AdobeRgbExif:
      chosen.bytes = AdobeRgbProfileBytes();
      chosen.said = u"Exif colour space R03";
      break;
    case FileColourTag::Kind::None:
      chosen.said = tag.problem.empty() ? u"untagged" : u"taken as sRGB: its profile is unusable";
      break;
  }
  return chosen;
}

uint64_t HashBytes(const std::vector<uint8_t>& bytes) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const char16_t* InputName(ColourInput input) {
  switch (input) {
    case ColourInput::Cmyk:
      return u"CMYK";
    case ColourInput::Grey:
      return u"grey";
    default:
      return u"RGB";
  }
}

}  // namespace

// The colour tables of the last few pairs of profiles: a show repeats the same camera's profile.
struct PictureColours::Tables {
  struct Entry {
    uint64_t source = 0, display = 0;
    size_t sourceSize = 0, displaySize = 0;
    ColourInput input = ColourInput::Bgr;
    std::shared_ptr<RgbColourTable> rgb;
    std::shared_ptr<CmykColourTable> cmyk;
    std::shared_ptr<GreyColourTable> grey;
  };
  static constexpr size_t kKept = 4;
  std::vector<Entry> entries;  // most recent first

  const Entry* Find(const Entry& key) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (e.source == key.source && e.display == key.display && e.sourceSize == key.sourceSize &&
          e.displaySize == key.displaySize && e.input == key.input) {
        std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                    entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return &entries.front();
      }
    }
    return nullptr;
  }
  // Samples the engine's transform of that pair into a new entry; null, with the reason in *why,
  // when the engine cannot.
  const Entry* Sample(Entry key, ColourEngine& engine, const std::vector<uint8_t>& from,
                      const std::vector<uint8_t>& to, String* why);
  Entry& Add(Entry entry) {
    if (entries.size() == kKept) entries.pop_back();
    entries.insert(entries.begin(), std::move(entry));
    return entries.front();
  }
};

PictureColours::PictureColours(std::unique_ptr<ColourEngine> engine)
    : engine_(std::move(engine)), tables_(std::make_unique<Tables>()) {}
PictureColours::~PictureColours() = default;

namespace {

// Converts every row with `convertRow`, band by band, giving way to the show's ticks between bands;
// false when the thread was asked to end.
template <typename RowFn>
bool ForEachRow(int height, RowFn convertRow) {
  for (int y = 0; y < height; ++y) {
    if (y % kBandRows == 0) {
      GiveWayToTicks();
      if (ThreadStopRequested()) return false;
    }
    convertRow(y);
  }
  return true;
}

// The plain formula for a CMYK picture: 24 bits out.
bool CmykPlain(Bitmap& picture) {
  Bitmap bgr;
  if (!bgr.Create(picture.Width(), picture.Height(), PixelFormat::Bits24)) return false;
  if (!ForEachRow(picture.Height(),
                  [&](int y) { CmykToBgrPlain(picture.ScanLine(y), bgr.ScanLine(y), picture.Width()); }))
    return false;
  picture = std::move(bgr);
  return true;
}

bool IsIndexed(PixelFormat format) {
  return format == PixelFormat::Bits1 || format == PixelFormat::Bits4 || format == PixelFormat::Bits8;
}

}  // namespace

namespace {

// The profile's facts, and what the report says the picture carried; an unreadable profile is
// dropped with the reason.
std::optional<IccProfileFacts> ReadSourceFacts(SourceProfile& profile, ColourReport& report) {
  if (profile.bytes.empty()) {
    report.carried = u"sRGB (" + profile.said + u")";
    return std::nullopt;
  }
  String why;
  std::optional<IccProfileFacts> facts = ReadIccProfile(profile.bytes, &why);
  if (!facts) {
    report.carried = u"an unreadable profile (" + profile.said + u")";
    profile.problem = u"picture profile unusable: " + why;
    profile.bytes.clear();
    return std::nullopt;
  }
  const String name = facts->description.empty() ? String(u"a profile without a name") : facts->description;
  report.carried = name + u" (" + profile.said + u")";
  return facts;
}

// Which numbers go into the engine for a picture of RGB or grey numbers; empty, with the reason in
// the report, when the profile does not fit them.
std::optional<ColourInput> InputForRgbPicture(const std::optional<IccProfileFacts>& facts,
                                              PictureColourSource::Model model, ColourReport& report) {
  if (!facts || facts->space == ProfileColourSpace::Rgb) return ColourInput::Bgr;
  if (facts->space == ProfileColourSpace::Grey) {
    if (model == PictureColourSource::Model::Grey) return ColourInput::Grey;
    report.problem = u"a grey profile on a colour picture";
    return std::nullopt;
  }
  report.problem = u"a CMYK or other profile on an RGB picture";
  return std::nullopt;
}

// One B, G, R triplet through the table of an RGB or grey picture.
void ApplyToTriplet(const RgbColourTable* rgb, const GreyColourTable* grey, uint8_t* bgr) {
  if (rgb) rgb->ApplyRow(bgr, 1, 3);
  if (grey) grey->ApplyRow(bgr, 1, 3);
}

}  // namespace

bool PictureColours::TableFor(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to,
                              ColourInput input, TableSet* table, String* why) {
  Tables::Entry key;
  key.source = HashBytes(from);
  key.sourceSize = from.size();
  key.display = HashBytes(to);
  key.displaySize = to.size();
  key.input = input;
  const Tables::Entry* entry = tables_->Find(key);
  if (!entry) {
    entry = tables_->Sample(std::move(key), *engine_, from, to, why);
    if (!entry) return false;
  }
  *table = TableSet{entry->rgb.get(), entry->cmyk.get(), entry->grey.get()};
  return true;
}

const PictureColours::Tables::Entry* PictureColours::Tables::Sample(Entry key, ColourEngine& engine,
                                                                    const std::vector<uint8_t>& from,
                                                                    const std::vector<uint8_t>& to,
                                                                    String* why) {
  const ColourInput input = key.input;
  std::unique_ptr<ColourTransform> transform = engine.Open(from, to, input, why);
  if (!transform) return nullptr;
  bool built = false;
  switch (input) {
    case ColourInput::Bgr:
      key.rgb = std::make_shared<RgbColourTable>();
      built = key.rgb->Build(*transform);
      break;
    case ColourInput::Cmyk:
      key.cmyk = std::make_shared<CmykColourTable>();
      built = key.cmyk->Build(*transform);
      break;
    case ColourInput::Grey:
      key.grey = std::make_shared<GreyColourTable>();
      built = key.grey->Build(*transform);
      break;
  }
  if (!built) {
    *why = String(u"the colour engine could not translate ") + InputName(input) + u" pixels";
    return nullptr;
  }
  return &Add(std::move(key));
}

namespace {

// Every pixel (or palette entry) through the table; false when the thread was asked to end or the
// 24-bit copy of a CMYK picture could not be made.
bool ApplyTable(Bitmap& picture, const PictureColours::TableSet& table) {
  const int width = picture.Width();
  if (table.cmyk) {
    Bitmap bgr;
    if (!bgr.Create(width, picture.Height(), PixelFormat::Bits24)) return false;
    if (!ForEachRow(picture.Height(),
                    [&](int y) { table.cmyk->ApplyRow(picture.ScanLine(y), bgr.ScanLine(y), width); }))
      return false;
    picture = std::move(bgr);
    return true;
  }
  if (IsIndexed(picture.Format())) {
    std::vector<PaletteEntry> palette = picture.Palette();
    for (PaletteEntry& colour : palette) {
      uint8_t bgr[3] = {colour.blue, colour.green, colour.red};
      ApplyToTriplet(table.rgb, table.grey, bgr);
      colour.blue = bgr[0], colour.green = bgr[1], colour.red = bgr[2];
    }
    picture.SetPalette(std::move(palette));
  } else {
    const int bytes = picture.Format() == PixelFormat::Bits32 ? 4 : 3;
    if (!ForEachRow(picture.Height(), [&](int y) {
          if (table.rgb) table.rgb->ApplyRow(picture.ScanLine(y), width, bytes);
          if (table.grey) table.grey->ApplyRow(picture.ScanLine(y), width, bytes);
        }))
      return false;
  }
  // A transparent colour keeps marking the same pixels: it goes through the same table.
  if (picture.Transparent()) {
    const uint32_t key = picture.TransparentColor();
    uint8_t bgr[3] = {static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                      static_cast<uint8_t>(key)};
    ApplyToTriplet(table.rgb, table.grey, bgr);
    picture.SetTransparent(true, uint32_t{bgr[2]} | (uint32_t{bgr[1]} << 8) | (uint32_t{bgr[0]} << 16));
  }
  return true;
}

}  // namespace

ColourReport PictureColours::Convert(Bitmap& picture, const PictureColourSource& source,
                                     const DisplayColour& display) {
  ColourReport report;
  report.display = display.name;
  const bool cmyk = source.model == PictureColourSource::Model::Cmyk;
  SourceProfile profile = ChooseSourceProfile(source);
  std::optional<IccProfileFacts> facts = ReadSourceFacts(profile, report);
  report.problem = profile.problem;

  ColourInput input = ColourInput::Cmyk;
  if (cmyk) {
    if (facts && facts->space != ProfileColourSpace::Cmyk) {
      report.problem = u"an RGB or grey profile on a CMYK picture";
      profile.bytes.clear();
    }
    if (profile.bytes.empty()) {
      String name;
      profile.bytes = engine_->StandardCmykProfile(&name);
      report.carried = u"CMYK without a usable profile" + (name.empty() ? String() : u"; standard " + name);
    }
    if (profile.bytes.empty()) {
      if (CmykPlain(picture)) report.problem = u"no CMYK profile: plain ink formula";
      return report;
    }
  } else {
    std::optional<ColourInput> fits = InputForRgbPicture(facts, source.model, report);
    if (!fits) return report;
    input = *fits;
    const bool sourceSrgb = profile.bytes.empty() || (facts && facts->isSrgb);
    if (sourceSrgb && display.IsSrgb()) {
      if (report.problem.empty()) report.problem = u"sRGB already";
      return report;
    }
    const PixelFormat format = picture.Format();
    if (format != PixelFormat::Bits24 && format != PixelFormat::Bits32 && !IsIndexed(format)) {
      report.problem = u"pixel format without colour conversion";
      return report;
    }
  }

  String why;
  TableSet table;
  const std::vector<uint8_t>& from = profile.bytes.empty() ? SrgbProfileBytes() : profile.bytes;
  if (!TableFor(from, display.IsSrgb() ? SrgbProfileBytes() : display.profile, input, &table, &why)) {
    report.problem = why;
    if (cmyk && CmykPlain(picture)) report.problem += u"; plain ink formula";
    return report;
  }
  if (!ApplyTable(picture, table)) {
    report.problem = ThreadStopRequested() ? u"stopped" : u"no memory for the converted picture";
    return report;
  }
  report.converted = true;
  return report;
}

}  // namespace glimm
