// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <string>

#include "core/wide_win32.h"
#include "settings/settings_platform.h"

namespace glimm {

namespace {

class CoTaskString {
 public:
  CoTaskString() = default;
  CoTaskString(const CoTaskString&) = delete;
  CoTaskString& operator=(const CoTaskString&) = delete;
  ~CoTaskString() { CoTaskMemFree(text_); }
  PWSTR* put() { return &text_; }
  const wchar_t* get() const { return text_; }

 private:
  PWSTR text_ = nullptr;
};

}  // namespace

String SystemAppDataFolder() {
  CoTaskString path;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, path.put())) ||
      !path.get())
    return String();
  return FromWide(path.get());
}

String SystemLocalAppDataFolder() {
  CoTaskString path;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, path.put())) ||
      !path.get())
    return String();
  return FromWide(path.get());
}

String SystemProgramFileName() {
  // Long paths can exceed MAX_PATH: grow the buffer until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return String();
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    if (buffer.size() >= 32768) return String();
    buffer.resize(buffer.size() * 2);
  }
}

ScreenSize PrimaryScreenSize() {
  return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace glimm
