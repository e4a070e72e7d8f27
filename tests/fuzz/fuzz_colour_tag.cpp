// The file colour tag readers over arbitrary bytes: no read outside the input, at most one
// container claims the bytes, a profile handed out always reads as one, gamma and primaries
// handed out always build a profile, and the input put in a JPEG's ICC chunk or a WebP's ICCP
// chunk comes back whole exactly when it reads as a profile.

#include <cmath>
#include <vector>

#include "imgcont/icc_profile.h"
#include "fuzz_support.h"
#include "imgcont/colour_tag.h"

namespace {

using Kind = glimm::FileColourTag::Kind;

void PutLittle32(std::vector<uint8_t>& b, size_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(v >> s));
}

std::vector<uint8_t> AsJpegIccChunk(glimm::ByteView profile) {
  const size_t length = profile.size() + 2 + 14;
  std::vector<uint8_t> file = {
      0xFF, 0xD8, 0xFF, 0xE2, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
  for (char c : std::string_view("ICC_PROFILE\0", 12)) file.push_back(static_cast<uint8_t>(c));
  file.insert(file.end(), {1, 1});
  file.insert(file.end(), profile.begin(), profile.end());
  file.insert(file.end(), {0xFF, 0xDA, 0, 2, 0xFF, 0xD9});
  return file;
}

std::vector<uint8_t> AsWebpIccpChunk(glimm::ByteView profile) {
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  PutLittle32(file, 4 + 8 + profile.size() + (profile.size() & 1));
  file.insert(file.end(), {'W', 'E', 'B', 'P', 'I', 'C', 'C', 'P'});
  PutLittle32(file, profile.size());
  file.insert(file.end(), profile.begin(), profile.end());
  if (profile.size() & 1) file.push_back(0);
  return file;
}

void CheckTag(const glimm::FileColourTag& tag) {
  if (tag.kind == Kind::Profile) {
    glimm::String why;
    FUZZ_CHECK(glimm::ReadIccProfile(tag.profile, &why).has_value());
    FUZZ_CHECK(tag.problem.empty());
  } else {
    FUZZ_CHECK(tag.profile.empty());
  }
  if (tag.kind == Kind::GammaChroma) {
    FUZZ_CHECK(glimm::PrimariesUsable(tag.primaries));
    FUZZ_CHECK(tag.curve.kind == glimm::ToneCurve::Kind::Srgb ||
               (std::isfinite(tag.curve.gamma) && tag.curve.gamma > 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glimm::ByteView bytes(data, size);
  const glimm::FileColourTag tag = glimm::ReadFileColourTag(bytes);
  CheckTag(tag);
  const glimm::FileColourTag jpeg = glimm::ReadJpegColourTag(bytes), png = glimm::ReadPngColourTag(bytes),
                             webp = glimm::ReadWebpColourTag(bytes);
  for (const auto* t : {&jpeg, &png, &webp}) CheckTag(*t);
  FUZZ_CHECK((jpeg.kind != Kind::None) + (png.kind != Kind::None || png.pngIccpPresent) +
                 (webp.kind != Kind::None) <=
             1);
  if (tag.kind == Kind::AdobeRgbExif) FUZZ_CHECK(jpeg.kind == Kind::AdobeRgbExif);
  if (tag.kind == Kind::Srgb || tag.kind == Kind::GammaChroma) FUZZ_CHECK(png.kind == tag.kind);
  if (tag.kind == Kind::Profile)
    FUZZ_CHECK(tag.profile == (jpeg.kind == Kind::Profile ? jpeg : webp).profile);

  // The input as a whole profile in either container.
  const bool readable = glimm::ReadIccProfile(bytes, nullptr).has_value();
  for (const std::vector<uint8_t>& file :
       {AsWebpIccpChunk(bytes), size <= 0xFFFF - 16 ? AsJpegIccChunk(bytes) : std::vector<uint8_t>()}) {
    if (file.empty()) continue;
    const glimm::FileColourTag wrapped = glimm::ReadFileColourTag(file);
    CheckTag(wrapped);
    FUZZ_CHECK((wrapped.kind == Kind::Profile) == readable);
    if (readable) FUZZ_CHECK(std::vector<uint8_t>(bytes.begin(), bytes.end()) == wrapped.profile);
    if (!readable) FUZZ_CHECK(!wrapped.problem.empty());
  }
  return 0;
}
