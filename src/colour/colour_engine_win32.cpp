// The ICM functions of the colour management module (mscms): profiles opened from memory, a
// two-profile transform, and TranslateBitmapBits on rows of pixels.

#include <windows.h>
// icm.h needs windows.h first.
#include <icm.h>

#include <cstdio>

#include "colour/colour_engine.h"
#include "core/file_system.h"
#include "core/wide_win32.h"

namespace glimm {

namespace {

// Reads the error code before it builds any String, because a later system call could replace it.
// The longest number has ten digits, so the text fits the 32 bytes.
String LastErrorText(const char16_t* step) {
  char code[32];
  std::snprintf(code, sizeof code, " (error %lu)", static_cast<unsigned long>(GetLastError()));
  return String(step) + Utf8ToString(code);
}

class Profile {
 public:
  explicit Profile(ProfileBytes bytes) {
    // The cast is there because PROFILE takes a plain pointer; the profile is opened with
    // PROFILE_READ.
    PROFILE memory{PROFILE_MEMBUFFER, const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size())};
    handle_ = OpenColorProfileW(&memory, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  }
  ~Profile() {
    if (handle_) CloseColorProfile(handle_);
  }
  // A copy would close the same handle a second time.
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  HPROFILE Get() const { return handle_; }

 private:
  HPROFILE handle_ = nullptr;
};

BMFORMAT FormatOf(ColourInput input) {
  switch (input) {
    case ColourInput::Cmyk:
      return BM_CMYKQUADS;
    case ColourInput::Grey:
      return BM_GRAY;
    default:
      return BM_RGBTRIPLETS;  // an RGBTRIPLE: B, G, R in memory
  }
}

// Must agree with FormatOf: Translate steps through the input by this size while
// TranslateBitmapBits reads it in that format.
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

// Owns the transform handle. Open closes both profiles as it returns, so this object outlives them
// and holds only the transform.
class IcmTransform : public ColourTransform {
 public:
  IcmTransform(HTRANSFORM handle, ColourInput input) : handle_(handle), input_(input) {}
  ~IcmTransform() override { DeleteColorTransform(handle_); }

  bool Translate(const uint8_t* in, uint8_t* out, size_t count) override {
    // One row of `count` pixels at a time, in pieces the DWORD sizes hold.
    constexpr size_t kPiece = 1 << 20;
    const size_t inBytes = BytesPerPixel(input_);
    // 2,500,000 pixels go in three pieces: 1,048,576 twice, then 402,848. A count of 0 makes no
    // call and returns true.
    for (size_t done = 0; done < count; done += kPiece) {
      const DWORD n = static_cast<DWORD>(count - done < kPiece ? count - done : kPiece);
      // `in` advances by the input's pixel size, `out` by 3 bytes whatever the input. When a piece
      // fails, the pieces before it have already been written to `out`.
      if (!TranslateBitmapBits(handle_, const_cast<uint8_t*>(in + done * inBytes), FormatOf(input_), n, 1, 0,
                               out + done * 3, BM_RGBTRIPLETS, 0, nullptr, 0))
        return false;
    }
    return true;
  }

 private:
  HTRANSFORM handle_;
  ColourInput input_;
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
    // The order sets the direction: colours go from the picture's profile to the display's.
    HPROFILE both[2] = {source.Get(), target.Get()};
    DWORD intents[2] = {INTENT_PERCEPTUAL, INTENT_PERCEPTUAL};
    HTRANSFORM transform = CreateMultiProfileTransform(both, 2, intents, 2, BEST_MODE, INDEX_DONT_CARE);
    if (!transform) {
      if (why) *why = LastErrorText(u"create colour transform");
      return nullptr;
    }
    return std::make_unique<IcmTransform>(transform, input);
  }

  // Windows keeps a SWOP press profile ("RSWOP.icm") in its colour folder.
  std::vector<uint8_t> StandardCmykProfile(String* name) override {
    wchar_t folder[MAX_PATH] = {};
    // The size is in bytes, not characters, as GetColorDirectoryW expects.
    DWORD size = sizeof folder;
    if (!GetColorDirectoryW(nullptr, folder, &size)) return {};
    const String file = u"RSWOP.icm";
    auto bytes = ReadFileBytes(FromWide(folder) + u"\\" + file, nullptr, 16u << 20);
    if (!bytes) return {};
    // The name is set only once the file has been read, so an empty result leaves it untouched.
    if (name) *name = file;
    return std::move(*bytes);
  }
};

}  // namespace

std::unique_ptr<ColourEngine> MakeColourEngine() { return std::make_unique<IcmEngine>(); }

}  // namespace glimm
