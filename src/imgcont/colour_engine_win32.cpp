// The ICM functions of the colour management module (mscms): profiles opened from memory, a
// two-profile transform, and TranslateBitmapBits on rows of pixels.

#include <windows.h>
// icm.h needs windows.h first.
#include <icm.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "imgcont/colour_engine.h"
#include "core/file_system.h"
#include "core/wide_win32.h"

namespace glimm {

namespace {

String LastErrorText(const char16_t* step) {
  char code[32];
  std::snprintf(code, sizeof code, " (error %lu)", static_cast<unsigned long>(GetLastError()));
  return String(step) + Utf8ToString(code);
}

class Profile {
 public:
  explicit Profile(ProfileBytes bytes) {
    PROFILE memory{PROFILE_MEMBUFFER, const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size())};
    handle_ = OpenColorProfileW(&memory, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  }
  ~Profile() {
    if (handle_) CloseColorProfile(handle_);
  }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  HPROFILE Get() const { return handle_; }

 private:
  HPROFILE handle_ = nullptr;
};

// How a transform reads its input: the format named to the engine, and whether the bytes go in
// reversed (K, Y, M, C for C, M, Y, K).
struct InputLayout {
  BMFORMAT format = BM_RGBTRIPLETS;  // an RGBTRIPLE: B, G, R in memory
  bool reversed = false;
};

size_t BytesPerPixel(ColourInput input) {
  switch (input) {
    case ColourInput::Cmyk:
      return 4;
    case ColourInput::Grey:
      return 1;
    default:
      return 3;
  }
}

bool TranslateAs(HTRANSFORM transform, const InputLayout& layout, const uint8_t* in, uint8_t* out,
                 size_t count, size_t inBytes) {
  // In pieces whose sizes a DWORD holds; reversed input goes through a copy.
  constexpr size_t kPiece = 1 << 16;
  std::vector<uint8_t> swapped;
  for (size_t done = 0; done < count; done += kPiece) {
    const size_t n = count - done < kPiece ? count - done : kPiece;
    const uint8_t* from = in + done * inBytes;
    if (layout.reversed) {
      swapped.assign(from, from + n * inBytes);
      for (size_t i = 0; i < swapped.size(); i += inBytes) std::reverse(&swapped[i], &swapped[i] + inBytes);
      from = swapped.data();
    }
    if (!TranslateBitmapBits(transform, const_cast<uint8_t*>(from), layout.format, static_cast<DWORD>(n), 1,
                             0, out + done * 3, BM_RGBTRIPLETS, 0, nullptr, 0))
      return false;
  }
  return true;
}

// Engines differ in which CMYK layouts they read as documented (Wine's ICM reads neither four-byte
// layout as Windows does), so the layout is found by translating two known inks: full cyan must
// come out with little red and much blue, full black dark.
std::optional<InputLayout> FindCmykLayout(HTRANSFORM transform) {
  const InputLayout candidates[] = {{BM_CMYKQUADS, false}, {BM_KYMCQUADS, true}, {BM_KYMCQUADS, false}};
  const uint8_t inks[8] = {255, 0, 0, 0, 0, 0, 0, 255};  // C, M, Y, K: cyan, then black
  for (const InputLayout& layout : candidates) {
    uint8_t out[6] = {};
    if (!TranslateAs(transform, layout, inks, out, 2, 4)) continue;
    const bool cyan = out[2] < 100 && out[0] > 150;
    const bool black = out[3] < 90 && out[4] < 90 && out[5] < 90;
    if (cyan && black) return layout;
  }
  return std::nullopt;
}

class IcmTransform : public ColourTransform {
 public:
  IcmTransform(HTRANSFORM handle, ColourInput input, InputLayout layout)
      : handle_(handle), input_(input), layout_(layout) {}
  ~IcmTransform() override { DeleteColorTransform(handle_); }

  bool Translate(const uint8_t* in, uint8_t* out, size_t count) override {
    return TranslateAs(handle_, layout_, in, out, count, BytesPerPixel(input_));
  }

 private:
  HTRANSFORM handle_;
  ColourInput input_;
  InputLayout layout_;
};

class IcmEngine : public ColourEngine {
 public:
  std::unique_ptr<ColourTransform> Open(ProfileBytes from, ProfileBytes to, ColourInput input,
                                        String* why) override {
    Profile source(from), target(to);
    if (!source.Get() || !target.Get()) {
      if (why) *why = LastErrorText(source.Get() ? u"open display profile" : u"open picture profile");
      return nullptr;
    }
    HPROFILE both[2] = {source.Get(), target.Get()};
    DWORD intents[2] = {INTENT_PERCEPTUAL, INTENT_PERCEPTUAL};
    HTRANSFORM transform = CreateMultiProfileTransform(both, 2, intents, 2, BEST_MODE, INDEX_DONT_CARE);
    if (!transform) {
      if (why) *why = LastErrorText(u"create colour transform");
      return nullptr;
    }
    InputLayout layout;
    if (input == ColourInput::Grey) layout.format = BM_GRAY;
    if (input == ColourInput::Cmyk) {
      std::optional<InputLayout> found = FindCmykLayout(transform);
      if (!found) {
        DeleteColorTransform(transform);
        if (why) *why = u"the colour engine reads no CMYK layout as C, M, Y, K";
        return nullptr;
      }
      layout = *found;
    }
    return std::make_unique<IcmTransform>(transform, input, layout);
  }

  // Windows keeps a SWOP press profile ("RSWOP.icm") in its colour folder.
  std::vector<uint8_t> StandardCmykProfile(String* name) override {
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    if (!GetColorDirectoryW(nullptr, folder, &size)) return {};
    const String file = u"RSWOP.icm";
    auto bytes = ReadFileBytes(FromWide(folder) + u"\\" + file, nullptr, 16u << 20);
    if (!bytes) return {};
    if (name) *name = file;
    return std::move(*bytes);
  }
};

}  // namespace

std::unique_ptr<ColourEngine> MakeColourEngine() { return std::make_unique<IcmEngine>(); }

}  // namespace glimm
