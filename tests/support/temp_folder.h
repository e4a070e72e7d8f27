#pragma once

// A fresh folder under the system's temporary folder for one test, removed with everything in it
// (read-only files included). Native and Windows tests share it: paths are std::filesystem paths,
// names are given to the program as UTF-16 with the platform's separator.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"

namespace glimm::test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // Unique across the test programs that CTest runs side by side.
    static const uint64_t run =
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    path_ = std::filesystem::temp_directory_path() /
            ("glimm-test-" + std::to_string(run) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    const auto writable = std::filesystem::perms::owner_all;
    std::filesystem::permissions(path_, writable, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), writable, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The folder, and names below it ("a/b.jpg" style relative names), as the program names them.
  String Name() const { return AsString(path_); }
  String Path() const { return Name(); }
  String Path(const std::string& relative) const { return AsString(Below(relative)); }
  String File(const std::string& relative) const { return Path(relative); }
  String File(const String& relative) const { return AsString(path_ / std::filesystem::path(relative)); }
  String Child(const std::string& relative) const { return Path(relative); }

  // Writes a file (creating its folders) and returns its name.
  String MakeFile(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path file = Below(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return AsString(file);
  }
  String Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    return MakeFile(relative, std::string(bytes.begin(), bytes.end()));
  }
  void Put(const std::string& relative, const std::string& bytes) const { MakeFile(relative, bytes); }
  void Put(const String& relative, const std::string& bytes) const {
    std::ofstream(path_ / std::filesystem::path(relative), std::ios::binary) << bytes;
  }
  String MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(Below(relative));
    return Path(relative);
  }

  std::string Get(const std::string& relative) const { return ReadAll(Below(relative)); }
  std::string Get(const String& relative) const { return ReadAll(path_ / std::filesystem::path(relative)); }
  std::string ReadText(const std::string& relative) const { return Get(relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Below(relative)); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }
  size_t EntryCount() const { return Entries().size(); }

 private:
  std::filesystem::path Below(const std::string& relative) const {
    return path_ / std::filesystem::u8path(relative);
  }
  static String AsString(const std::filesystem::path& p) {
    const std::u16string text = p.u16string();
    return String(text.begin(), text.end());
  }
  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path path_;
};

}  // namespace glimm::test
