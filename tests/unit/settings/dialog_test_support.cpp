/*
 * Creates a private folder under the system's temporary directory and removes it with the object.
 * The process id and a running counter form the name, so test programs running side by side stay
 * apart. File contents pass through in binary mode, which keeps CR LF intact.
 */
#include "dialog_test_support.h"

#include <atomic>
#include <sstream>

#include <unistd.h>

namespace glimm::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  root_ = std::filesystem::temp_directory_path() /
          ("glimm-dialog-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // An earlier process with the same id may have left its folder behind.
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Restores access a test may have taken from the root, and ignores errors because a destructor
  // must not throw.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

String TempFolder::MakeFile(const std::string& relative, const std::string& content) const {
  const auto path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return Utf8ToString(path.string());
}

String TempFolder::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(root_ / relative);
  return Utf8ToString((root_ / relative).string());
}

std::string TempFolder::ReadText(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace glimm::testing
