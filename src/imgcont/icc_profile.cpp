/*
 * Parses an ICC profile in two stages: ReadIccProfile first proves that the header, the tag table
 * and every tag's range lie inside the declared size, then the readers pick out single tags. The
 * lookups in TagTable do no range checks of their own and depend on that first stage. Structural
 * damage refuses the whole profile with a reason, while an unreadable tag only leaves its fact
 * unset. The sRGB verdict comes last, since it compares the facts already gathered, evaluating
 * each tone curve at the 8-bit levels.
 */
#include "imgcont/icc_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace glimm {

namespace {

constexpr size_t kHeaderBytes = 128;
// Signature, offset and size, four big-endian bytes each.
constexpr size_t kTagEntryBytes = 12;

// Takes exactly four characters plus the NUL. The casts through uint8_t keep a signed char from
// spreading its sign bit over the other bytes; constexpr lets the result serve as a case label.
constexpr uint32_t Sig(const char (&c)[5]) {
  return (uint32_t{static_cast<uint8_t>(c[0])} << 24) | (uint32_t{static_cast<uint8_t>(c[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(c[2])} << 8) | uint32_t{static_cast<uint8_t>(c[3])};
}

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
// The cast to a signed type comes before the division, so 0x00018000 gives 1.5 and 0xFFFF8000
// gives -0.5.
double S15Fixed16(const uint8_t* p) { return static_cast<int32_t>(Be32(p)) / 65536.0; }

// The signature comes from the file and ends up in a message, so bytes outside printable ASCII
// become '?'.
std::string SigText(uint32_t sig) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>(sig >> shift);
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

void SetWhy(String* why, const std::string& reason) {
  if (why) *why = Utf8ToString(reason);
}

// The tag table after its checks: every entry's bytes lie inside the profile.
class TagTable {
 public:
  // The caller must already have checked the count and each entry's offset and size against
  // `profile`; Find relies on it.
  TagTable(ProfileBytes profile, uint32_t count) : profile_(profile), count_(count) {}

  // The first tag of that signature whose data starts with the type signature and has at least
  // `minBytes` bytes; empty when there is none (a tag of another type counts as absent).
  ProfileBytes Find(uint32_t sig, uint32_t type, size_t minBytes) const {
    for (uint32_t i = 0; i < count_; ++i) {
      const uint8_t* entry = profile_.data() + kHeaderBytes + 4 + i * kTagEntryBytes;
      if (Be32(entry) != sig) continue;
      const ProfileBytes data = profile_.subspan(Be32(entry + 4), Be32(entry + 8));
      // The size test stands first so that the type is read only from data that has it. The first
      // entry with the signature decides: a later duplicate is not tried when this one has the
      // wrong type or is too short.
      if (data.size() < std::max<size_t>(minBytes, 8) || Be32(data.data()) != type) return {};
      return data;
    }
    return {};
  }

 private:
  // A view, not a copy: the profile's bytes must outlive the table and the spans Find returns.
  ProfileBytes profile_;
  uint32_t count_;
};

std::optional<XyzValue> ReadXyz(const TagTable& tags, uint32_t sig) {
  // Eight bytes of type signature and reserved space, then three four-byte numbers, make the
  // minimum of 20.
  const ProfileBytes data = tags.Find(sig, Sig("XYZ "), 20);
  if (data.empty()) return std::nullopt;
  return XyzValue{S15Fixed16(data.data() + 8), S15Fixed16(data.data() + 12), S15Fixed16(data.data() + 16)};
}

// The entry count selects the kind: 0 is the identity, 1 a single gamma in 1/256 steps (0x0233 =
// 563 gives about 2.199), and anything more a table.
std::optional<IccToneCurve> ReadCurv(ProfileBytes data) {
  if (data.size() < 12) return std::nullopt;
  const uint32_t count = Be32(data.data() + 8);
  IccToneCurve curve;
  if (count == 0) return curve;
  if (count == 1) {
    if (data.size() < 14) return std::nullopt;
    curve.kind = IccToneCurve::Kind::Gamma;
    curve.gamma = Be16(data.data() + 12) / 256.0;
    return curve;
  }
  // Dividing the space rather than doubling the count avoids overflow, and the test precedes the
  // resize so that a damaged count cannot demand a huge allocation.
  if (count > (data.size() - 12) / 2) return std::nullopt;  // the table runs past the tag
  curve.kind = IccToneCurve::Kind::Table;
  curve.table.resize(count);
  for (uint32_t i = 0; i < count; ++i) curve.table[i] = Be16(data.data() + 12 + 2 * size_t{i});
  return curve;
}

std::optional<IccToneCurve> ReadPara(ProfileBytes data) {
  static constexpr int kParamCounts[] = {1, 3, 4, 5, 7};
  if (data.size() < 12) return std::nullopt;
  const uint16_t function = Be16(data.data() + 8);
  // Must precede the lookup in kParamCounts, which has entries for 0 to 4 only.
  if (function > 4) return std::nullopt;
  const size_t params = kParamCounts[function];
  if (data.size() < 12 + 4 * params) return std::nullopt;
  IccToneCurve curve;
  curve.kind = IccToneCurve::Kind::Parametric;
  curve.function = function;
  // Parameters the type lacks stay 0. Type 3, for example, stores five and so needs 12 + 20 = 32
  // bytes.
  for (size_t i = 0; i < params; ++i) curve.params[i] = S15Fixed16(data.data() + 12 + 4 * i);
  return curve;
}

std::optional<IccToneCurve> ReadTrc(const TagTable& tags, uint32_t sig) {
  // Find treats another type as absent, so a 'para' tag falls through to the next line. A 'curv'
  // tag that is found but damaged ends the search with no curve.
  if (ProfileBytes curv = tags.Find(sig, Sig("curv"), 12); !curv.empty()) return ReadCurv(curv);
  if (ProfileBytes para = tags.Find(sig, Sig("para"), 12); !para.empty()) return ReadPara(para);
  return std::nullopt;
}

// v2 textDescriptionType: ASCII count (with its NUL), then the text; the Unicode and ScriptCode
// records after it are not needed.
String ReadTextDescription(ProfileBytes data) {
  const uint32_t count = Be32(data.data() + 8);
  // The subtraction cannot wrap, because ReadDescription asks Find for at least 12 bytes.
  if (count > data.size() - 12) return {};
  String text;
  for (uint32_t i = 0; i < count && data[12 + i] != 0; ++i) text += static_cast<char16_t>(data[12 + i]);
  return text;
}

// v4 multiLocalizedUnicodeType: records of language, country, byte length and offset (from the
// start of the tag) of UTF-16BE text. American English first, then any English, then the first.
String ReadMultiLocalized(ProfileBytes data) {
  if (data.size() < 16) return {};
  const uint32_t records = Be32(data.data() + 8), recordBytes = Be32(data.data() + 12);
  // The lower bound also keeps the division below from dividing by zero; longer records are
  // accepted and stepped over by their stated size.
  if (recordBytes < 12 || records == 0) return {};
  const size_t usable = std::min<size_t>(records, (data.size() - 16) / recordBytes);
  if (usable < records) return {};  // the records run past the tag
  size_t chosen = 0;
  int chosenRank = 0;
  for (size_t i = 0; i < records; ++i) {
    const uint8_t* record = data.data() + 16 + i * recordBytes;
    const bool english = record[0] == 'e' && record[1] == 'n';
    const int rank = english ? (record[2] == 'U' && record[3] == 'S' ? 2 : 1) : 0;
    // Strictly greater, so the first of equal rank stays. Records de-DE, en-GB, en-US are chosen
    // in turn with ranks 0, 1 and 2, and en-US wins.
    if (rank > chosenRank) chosen = i, chosenRank = rank;
  }
  const uint8_t* record = data.data() + 16 + chosen * recordBytes;
  const uint32_t length = Be32(record + 4), offset = Be32(record + 8);
  // Compared in two steps because offset + length could wrap in 32 bits.
  if (offset > data.size() || length > data.size() - offset) return {};
  String text;
  // An odd last byte is dropped: a length of 5 yields two units.
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const char16_t unit = static_cast<char16_t>(Be16(data.data() + offset + i));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

String ReadDescription(const TagTable& tags) {
  if (ProfileBytes desc = tags.Find(Sig("desc"), Sig("desc"), 12); !desc.empty())
    return ReadTextDescription(desc);
  if (ProfileBytes mluc = tags.Find(Sig("desc"), Sig("mluc"), 16); !mluc.empty())
    return ReadMultiLocalized(mluc);
  return {};
}

double SrgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

bool Near(const XyzValue& a, const XyzValue& b, double tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

// An absent curve fails. The tolerance is tight enough to reject a plain gamma of 2.2: at level
// 204 (0.8) it gives about 0.612 against 0.604 for sRGB, a gap of 0.008 where 0.0039 is allowed.
bool CurveIsSrgb(const std::optional<IccToneCurve>& curve) {
  if (!curve) return false;
  for (int level = 0; level <= 255; ++level) {
    const double stored = level / 255.0;
    // Written so that a NaN from a strange parametric curve fails the test.
    if (!(std::abs(curve->Evaluate(stored) - SrgbToLinear(stored)) <= 1.0 / 255)) return false;
  }
  return true;
}

bool DescribesSrgb(const IccProfileFacts& f) {
  // sRGB's colorants adapted to D50 with the Bradford transform, as sRGB profiles store them.
  static constexpr XyzValue kRed{0.4361, 0.2225, 0.0139}, kGreen{0.3851, 0.7169, 0.0971},
      kBlue{0.1431, 0.0606, 0.7141};
  constexpr double kTolerance = 0.003;
  // The presence tests must stay ahead of the dereferences, and the 256-step curve comparisons
  // come last so that most mismatches end early.
  return f.space == ProfileColourSpace::Rgb && f.red && f.green && f.blue && Near(*f.red, kRed, kTolerance) &&
         Near(*f.green, kGreen, kTolerance) && Near(*f.blue, kBlue, kTolerance) && CurveIsSrgb(f.redCurve) &&
         CurveIsSrgb(f.greenCurve) && CurveIsSrgb(f.blueCurve);
}

}  // namespace

double IccToneCurve::Evaluate(double stored) const {
  const double x = std::clamp(stored, 0.0, 1.0);
  switch (kind) {
    case Kind::Identity:
      return x;
    case Kind::Gamma:
      return std::pow(x, gamma);
    case Kind::Table: {
      // The fields are public, so a table too short to interpolate is handled here: empty acts as
      // the identity, a single entry as a constant.
      if (table.size() < 2) return table.empty() ? x : table[0] / 65535.0;
      const double at = x * static_cast<double>(table.size() - 1);
      // Capped so that low + 1 stays inside the table. With three entries, 0.75 gives at = 1.5,
      // low = 1, t = 0.5; an input of 1 gives at = 2, low = 1, t = 1, which is exactly the last
      // entry.
      const size_t low = std::min(static_cast<size_t>(at), table.size() - 2);
      const double t = at - static_cast<double>(low);
      return (table[low] * (1 - t) + table[low + 1] * t) / 65535.0;
    }
    case Kind::Parametric:
      break;
  }
  const double g = params[0], a = params[1], b = params[2], c = params[3], d = params[4], e = params[5],
               f = params[6];
  // The power of a negative base is not a number; such curves are refused by whoever compares.
  auto power = [g](double base) {
    return base < 0 ? std::numeric_limits<double>::quiet_NaN() : std::pow(base, g);
  };
  switch (function) {
    case 0:
      return std::pow(x, g);
    case 1:
      // Testing a * x + b itself needs no division by a, so a = 0 does no harm. In types 1 and 2
      // the base passed on is thus not negative; only types 3 and 4, which switch at d, can reach
      // the NaN.
      return a * x + b >= 0 ? power(a * x + b) : 0;
    case 2:
      return a * x + b >= 0 ? power(a * x + b) + c : c;
    case 3:
      return x >= d ? power(a * x + b) : c * x;
    case 4:
      return x >= d ? power(a * x + b) + e : c * x + f;
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

// `why` may be null, and is written only on failure. The order of the checks matters: each one
// makes the reads and subtractions of the next valid.
std::optional<IccProfileFacts> ReadIccProfile(ProfileBytes bytes, String* why) {
  if (bytes.size() < kHeaderBytes + 4) {
    SetWhy(why, "profile too short: " + std::to_string(bytes.size()) +
                    " bytes, the header and tag count take " + std::to_string(kHeaderBytes + 4));
    return std::nullopt;
  }
  const uint32_t declared = Be32(bytes.data());
  if (declared > bytes.size()) {
    SetWhy(why, "profile cut: declares " + std::to_string(declared) + " bytes, " +
                    std::to_string(bytes.size()) + " present");
    return std::nullopt;
  }
  if (declared < kHeaderBytes + 4) {
    SetWhy(why,
           "profile declares " + std::to_string(declared) + " bytes, less than its header and tag count");
    return std::nullopt;
  }
  if (Be32(bytes.data() + 36) != Sig("acsp")) {
    SetWhy(why, "not an ICC profile: no 'acsp' signature at byte 36");
    return std::nullopt;
  }
  // Bytes after the declared size are ignored, and all later offsets are measured against this
  // shortened view.
  const ProfileBytes profile = bytes.first(declared);
  const uint32_t count = Be32(profile.data() + kHeaderBytes);
  // Written as a division so that count * 12 cannot overflow; the earlier minimum keeps the
  // subtraction from wrapping. A profile of 3144 bytes has room for 251 entries.
  if (count > (declared - kHeaderBytes - 4) / kTagEntryBytes) {
    SetWhy(why, "tag table of " + std::to_string(count) + " entries runs past the profile's " +
                    std::to_string(declared) + " bytes");
    return std::nullopt;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = profile.data() + kHeaderBytes + 4 + i * kTagEntryBytes;
    // 64 bits, so that the sum of two 32-bit values cannot wrap and slip under the limit. Every
    // entry is checked, so one bad tag refuses the profile even if nothing here would read it.
    const uint64_t offset = Be32(entry + 4), size = Be32(entry + 8);
    if (offset + size > declared) {
      SetWhy(why, "tag '" + SigText(Be32(entry)) + "' at " + std::to_string(offset) + " (" +
                      std::to_string(size) + " bytes) runs past the profile's " + std::to_string(declared) +
                      " bytes");
      return std::nullopt;
    }
  }

  IccProfileFacts facts;
  switch (Be32(profile.data() + 16)) {
    case Sig("RGB "):
      facts.space = ProfileColourSpace::Rgb;
      break;
    case Sig("GRAY"):
      facts.space = ProfileColourSpace::Grey;
      break;
    case Sig("CMYK"):
      facts.space = ProfileColourSpace::Cmyk;
      break;
    default:
      facts.space = ProfileColourSpace::Other;
  }
  facts.deviceClass = Be32(profile.data() + 12);
  facts.majorVersion = profile[8];

  const TagTable tags(profile, count);
  facts.description = ReadDescription(tags);
  auto red = ReadXyz(tags, Sig("rXYZ")), green = ReadXyz(tags, Sig("gXYZ")),
       blue = ReadXyz(tags, Sig("bXYZ"));
  // All three or none: a partial set of colorants is dropped, while the white point and the curves
  // are kept independently.
  if (red && green && blue) {
    facts.red = red;
    facts.green = green;
    facts.blue = blue;
  }
  facts.white = ReadXyz(tags, Sig("wtpt"));
  facts.redCurve = ReadTrc(tags, Sig("rTRC"));
  facts.greenCurve = ReadTrc(tags, Sig("gTRC"));
  facts.blueCurve = ReadTrc(tags, Sig("bTRC"));
  // Has to follow the assignments above, as it reads the space, colorants and curves from facts.
  facts.isSrgb = DescribesSrgb(facts);
  return facts;
}

}  // namespace glimm
