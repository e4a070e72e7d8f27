#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"

namespace glimm::testing {

// A fresh folder under the temporary folder of the Windows side, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            (L"glimm-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  String Name() const { return String(reinterpret_cast<const char16_t*>(path_.wstring().c_str())); }
  String File(const String& name) const { return Name() + u"\\" + name; }
  const wchar_t* Wide(const String& name) const {
    held_ = path_ / std::wstring(name.begin(), name.end());
    return held_.c_str();
  }

  void Put(const String& name, const std::string& bytes) const {
    std::ofstream(path_ / std::wstring(name.begin(), name.end()), std::ios::binary) << bytes;
  }
  std::string Get(const String& name) const {
    std::ifstream in(path_ / std::wstring(name.begin(), name.end()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t EntryCount() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++count;
    return count;
  }

 private:
  std::filesystem::path path_;
  mutable std::filesystem::path held_;
};

}  // namespace glimm::testing
