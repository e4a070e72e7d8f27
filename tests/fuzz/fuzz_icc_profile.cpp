// The ICC profile reader over arbitrary bytes: no read outside the input, a reason for every
// refusal, an answer that depends only on the declared bytes, and facts that agree with the
// header. The input's first bytes also pick primaries, white and gamma for the profile builder,
// whose profiles must read back with their colorants adding up to the D50 white.

#include <cmath>
#include <vector>

#include "imgcont/icc_profile.h"
#include "imgcont/profile_builder.h"
#include "fuzz_support.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool SameFacts(const glimm::IccProfileFacts& a, const glimm::IccProfileFacts& b) {
  auto sameXyz = [](const std::optional<glimm::XyzValue>& p, const std::optional<glimm::XyzValue>& q) {
    return p.has_value() == q.has_value() && (!p || (p->x == q->x && p->y == q->y && p->z == q->z));
  };
  return a.space == b.space && a.deviceClass == b.deviceClass && a.majorVersion == b.majorVersion &&
         a.description == b.description && sameXyz(a.red, b.red) && sameXyz(a.green, b.green) &&
         sameXyz(a.blue, b.blue) && sameXyz(a.white, b.white) &&
         a.redCurve.has_value() == b.redCurve.has_value() && a.isSrgb == b.isSrgb;
}

void CheckReader(glimm::ProfileBytes bytes) {
  glimm::String why;
  const auto facts = glimm::ReadIccProfile(bytes, &why);
  const auto quiet = glimm::ReadIccProfile(bytes, nullptr);
  FUZZ_CHECK(facts.has_value() == quiet.has_value());
  if (!facts) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  FUZZ_CHECK(why.empty());
  FUZZ_CHECK(bytes.size() >= 132);
  const uint32_t declared = Be32(bytes.data());
  FUZZ_CHECK(declared >= 132 && declared <= bytes.size());
  FUZZ_CHECK(Be32(bytes.data() + 36) == 0x61637370);  // 'acsp'
  FUZZ_CHECK(facts->deviceClass == Be32(bytes.data() + 12) && facts->majorVersion == bytes[8]);
  FUZZ_CHECK(facts->red.has_value() == facts->green.has_value() &&
             facts->red.has_value() == facts->blue.has_value());
  if (facts->isSrgb) {
    FUZZ_CHECK(facts->space == glimm::ProfileColourSpace::Rgb && facts->red && facts->redCurve &&
               facts->greenCurve && facts->blueCurve);
  }
  for (const auto* curve : {&facts->redCurve, &facts->greenCurve, &facts->blueCurve}) {
    if (!*curve) continue;
    if ((*curve)->kind == glimm::IccToneCurve::Kind::Table) FUZZ_CHECK((*curve)->table.size() >= 2);
    if ((*curve)->kind == glimm::IccToneCurve::Kind::Parametric)
      FUZZ_CHECK((*curve)->function >= 0 && (*curve)->function <= 4);
    for (double x : {-1.0, 0.0, 0.3, 1.0, 2.0}) (void)(*curve)->Evaluate(x);
  }
  // Bytes after the declared size do not belong to the profile.
  std::vector<uint8_t> longer(bytes.begin(), bytes.begin() + declared);
  longer.insert(longer.end(), 64, 0xA5);
  const auto again = glimm::ReadIccProfile(longer, nullptr);
  FUZZ_CHECK(again && SameFacts(*facts, *again));
}

void CheckBuilder(const uint8_t* data, size_t size) {
  glimm::fuzz::Input in(data, size);
  auto chroma = [&] {
    return glimm::Chromaticity{static_cast<double>(in.Between(0, 100000)) / 100000,
                               static_cast<double>(in.Between(0, 100000)) / 100000};
  };
  glimm::RgbPrimaries primaries;
  primaries.red = chroma();
  primaries.green = chroma();
  primaries.blue = chroma();
  primaries.white = chroma();
  glimm::ToneCurve curve;
  curve.kind = in.Flag() ? glimm::ToneCurve::Kind::Srgb : glimm::ToneCurve::Kind::Gamma;
  curve.gamma = static_cast<double>(in.Between(1, 1000000)) / 100000;
  const std::vector<uint8_t> built = glimm::BuildRgbProfile(primaries, curve, in.Text(40));
  FUZZ_CHECK(built.empty() == !glimm::PrimariesUsable(primaries));
  if (built.empty()) return;
  FUZZ_CHECK(built.size() % 4 == 0 && Be32(built.data()) == built.size());
  glimm::String why;
  const auto facts = glimm::ReadIccProfile(built, &why);
  FUZZ_CHECK(facts && facts->red && facts->white && facts->redCurve);
  // Full red, green and blue make the connection space's white, within the stored precision.
  const double sum[] = {facts->red->x + facts->green->x + facts->blue->x,
                        facts->red->y + facts->green->y + facts->blue->y,
                        facts->red->z + facts->green->z + facts->blue->z};
  const double d50[] = {0.9642, 1.0, 0.8249};
  for (int i = 0; i < 3; ++i) FUZZ_CHECK(std::abs(sum[i] - d50[i]) < 0.001);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckReader(glimm::ProfileBytes(data, size));
  CheckBuilder(data, size);
  return 0;
}
