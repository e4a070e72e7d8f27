#include "imgcont/profile_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace glimm {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // rows

// The connection space's white (the D50 illuminant of the header, as profiles store it).
constexpr Vec3 kD50 = {0.9642, 1.0, 0.8249};

Vec3 Mul(const Mat3& m, const Vec3& v) {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

Mat3 Mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return r;
}

double Determinant(const Mat3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

std::optional<Mat3> Inverse(const Mat3& m) {
  const double det = Determinant(m);
  if (!std::isfinite(det) || std::abs(det) < 1e-9) return std::nullopt;
  Mat3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of m[j][i], divided by the determinant.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      r[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  return r;
}

// XYZ of a chromaticity at luminance 1.
Vec3 XyzOf(const Chromaticity& c) { return {c.x / c.y, 1.0, (1 - c.x - c.y) / c.y}; }

// Bradford chromatic adaptation from `white` to D50.
Mat3 BradfordToD50(const Vec3& white) {
  static constexpr Mat3 kBradford = {
      {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
  static const Mat3 kBradfordInverse = *Inverse(kBradford);
  const Vec3 source = Mul(kBradford, white), target = Mul(kBradford, kD50);
  Mat3 scale{};
  for (int i = 0; i < 3; ++i) scale[i][i] = target[i] / source[i];
  return Mul(kBradfordInverse, Mul(scale, kBradford));
}

struct Colorants {
  Vec3 red, green, blue;  // D50-adapted XYZ
  Mat3 adaptation;
};

bool Storable(double v) { return std::isfinite(v) && std::abs(v) < 32767; }

std::optional<Colorants> ComputeColorants(const RgbPrimaries& p) {
  for (const Chromaticity& c : {p.red, p.green, p.blue, p.white}) {
    if (!(c.x >= 0 && c.x <= 1 && c.y > 0 && c.y <= 1)) return std::nullopt;
  }
  const Vec3 r = XyzOf(p.red), g = XyzOf(p.green), b = XyzOf(p.blue), w = XyzOf(p.white);
  const Mat3 primaries = {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
  const std::optional<Mat3> inverse = Inverse(primaries);
  if (!inverse) return std::nullopt;
  const Vec3 s = Mul(*inverse, w);  // how much of each primary makes the white
  // The white must be a mix of all three: else some colorant is black or negative.
  if (!(s[0] > 0 && s[1] > 0 && s[2] > 0)) return std::nullopt;
  const Mat3 adaptation = BradfordToD50(w);
  Colorants out;
  out.adaptation = adaptation;
  out.red = Mul(adaptation, Vec3{r[0] * s[0], r[1] * s[0], r[2] * s[0]});
  out.green = Mul(adaptation, Vec3{g[0] * s[1], g[1] * s[1], g[2] * s[1]});
  out.blue = Mul(adaptation, Vec3{b[0] * s[2], b[1] * s[2], b[2] * s[2]});
  for (const Vec3& v : {out.red, out.green, out.blue})
    for (double c : v)
      if (!Storable(c)) return std::nullopt;
  for (const Vec3& row : adaptation)
    for (double c : row)
      if (!Storable(c)) return std::nullopt;
  return out;
}

double SrgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

class ProfileWriter {
 public:
  void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v >> 8);
    U8(v);
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Sig(const char* four) { bytes_.insert(bytes_.end(), four, four + 4); }
  void S15Fixed16(double v) { U32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536)))); }
  void Xyz(const Vec3& v) {
    for (double c : v) S15Fixed16(c);
  }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Align4() { Zeros((4 - bytes_.size() % 4) % 4); }
  size_t Size() const { return bytes_.size(); }
  void Patch32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

std::string AsciiOf(const String& text) {
  std::string ascii;
  for (char16_t c : text) ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  return ascii;
}

}  // namespace

RgbPrimaries SrgbPrimaries() { return {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290}}; }

RgbPrimaries AdobeRgbPrimaries() { return {{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3290}}; }

bool PrimariesUsable(const RgbPrimaries& primaries) { return ComputeColorants(primaries).has_value(); }

std::vector<uint8_t> BuildRgbProfile(const RgbPrimaries& primaries, const ToneCurve& curve,
                                     const String& description) {
  const std::optional<Colorants> colorants = ComputeColorants(primaries);
  if (!colorants) return {};

  ProfileWriter w;
  // Header. Version 2.1; no preferred CMM, platform, maker or creation date: the bytes depend on
  // the arguments alone.
  w.U32(0);  // size, patched at the end
  w.U32(0);
  w.U32(0x02100000);
  w.Sig("mntr");
  w.Sig("RGB ");
  w.Sig("XYZ ");
  w.Zeros(12);  // date and time
  w.Sig("acsp");
  w.Zeros(4 + 4 + 4 + 4 + 8);  // platform, flags, device maker, model, attributes
  w.U32(0);                    // rendering intent: perceptual
  w.Xyz(kD50);
  w.Zeros(4);  // creator
  w.Zeros(128 - w.Size());

  struct Tag {
    const char* sig;
    size_t entry;  // where its offset and size go in the tag table
  };
  constexpr const char* kSigs[] = {"desc", "cprt", "wtpt", "chad", "rXYZ",
                                   "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"};
  constexpr size_t kTagCount = std::size(kSigs);
  w.U32(kTagCount);
  const size_t table = w.Size();
  for (const char* sig : kSigs) {
    w.Sig(sig);
    w.Zeros(8);
  }
  auto entryOf = [&](const char* sig) {
    for (size_t i = 0; i < kTagCount; ++i)
      if (std::string_view(kSigs[i]) == sig) return table + 12 * i;
    return size_t{0};
  };
  // Writes one tag's data at the next 4-byte boundary and points the named entries at it.
  auto tag = [&](std::initializer_list<const char*> sigs, auto&& write) {
    w.Align4();
    const size_t start = w.Size();
    write();
    for (const char* sig : sigs) {
      w.Patch32(entryOf(sig) + 4, static_cast<uint32_t>(start));
      w.Patch32(entryOf(sig) + 8, static_cast<uint32_t>(w.Size() - start));
    }
  };

  tag({"desc"}, [&] {
    // textDescriptionType: the ASCII text with its NUL, then empty Unicode and ScriptCode records.
    const std::string ascii = AsciiOf(description);
    w.Sig("desc");
    w.Zeros(4);
    w.U32(static_cast<uint32_t>(ascii.size() + 1));
    for (char c : ascii) w.U8(static_cast<uint8_t>(c));
    w.U8(0);
    w.U32(0);  // Unicode language
    w.U32(0);  // Unicode count
    w.U16(0);  // ScriptCode code
    w.U8(0);   // ScriptCode count
    w.Zeros(67);
  });
  tag({"cprt"}, [&] {
    static constexpr char kText[] = "No copyright, use freely";
    w.Sig("text");
    w.Zeros(4);
    for (char c : kText) w.U8(static_cast<uint8_t>(c));  // with its NUL
  });
  // Version 2 display profiles used to store the display's own white here; like version 4, this
  // one stores the adapted white, D50, and 'chad' tells how the source white was adapted to it.
  tag({"wtpt"}, [&] {
    w.Sig("XYZ ");
    w.Zeros(4);
    w.Xyz(kD50);
  });
  tag({"chad"}, [&] {
    w.Sig("sf32");
    w.Zeros(4);
    for (const Vec3& row : colorants->adaptation) w.Xyz(row);
  });
  const std::pair<const char*, Vec3> xyzTags[] = {
      {"rXYZ", colorants->red}, {"gXYZ", colorants->green}, {"bXYZ", colorants->blue}};
  for (const auto& xyzTag : xyzTags) {
    tag({xyzTag.first}, [&] {
      w.Sig("XYZ ");
      w.Zeros(4);
      w.Xyz(xyzTag.second);
    });
  }
  // The three channels share one curve.
  tag({"rTRC", "gTRC", "bTRC"}, [&] {
    w.Sig("curv");
    w.Zeros(4);
    if (curve.kind == ToneCurve::Kind::Srgb) {
      constexpr int kEntries = 1024;
      w.U32(kEntries);
      for (int i = 0; i < kEntries; ++i)
        w.U16(static_cast<uint32_t>(std::lround(SrgbToLinear(i / double(kEntries - 1)) * 65535)));
    } else {
      const double gamma = std::isnan(curve.gamma) ? 1.0 : std::clamp(curve.gamma, 1 / 256.0, 65535 / 256.0);
      w.U32(1);
      w.U16(static_cast<uint32_t>(std::lround(gamma * 256)));
    }
  });
  w.Align4();
  w.Patch32(0, static_cast<uint32_t>(w.Size()));
  return w.Take();
}

const std::vector<uint8_t>& SrgbProfileBytes() {
  static const std::vector<uint8_t> bytes =
      BuildRgbProfile(SrgbPrimaries(), {ToneCurve::Kind::Srgb, 2.4}, u"sRGB IEC61966-2.1");
  return bytes;
}

const std::vector<uint8_t>& AdobeRgbProfileBytes() {
  static const std::vector<uint8_t> bytes =
      BuildRgbProfile(AdobeRgbPrimaries(), {ToneCurve::Kind::Gamma, 563 / 256.0}, u"Adobe RGB (1998)");
  return bytes;
}

}  // namespace glimm
