#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace glimm::fuzz {

void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

uint8_t Input::Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

uint32_t Input::U32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
  return value;
}

int64_t Input::Between(int64_t low, int64_t high) {
  if (high <= low) return low;
  const uint64_t span = static_cast<uint64_t>(high - low) + 1;
  return low + static_cast<int64_t>(U32() % span);
}

String Input::Text(size_t maxLength) {
  // 0xD83D and 0xDE00 are the halves of a surrogate pair, also drawn alone.
  static const char16_t kAlphabet[] = {u'a', u'B',   u'0',   u'7',   u'=',   u'[',   u']',   u';',
                                       u' ', u'\t',  u'\r',  u'\n',  u'\\',  u'.',   u'-',   u'x',
                                       u'$', 0x00E9, 0x30B4, 0xFF2D, 0xD83D, 0xDE00, 0xFEFF, 0};
  const size_t length = static_cast<size_t>(Between(0, static_cast<int64_t>(maxLength)));
  String text;
  for (size_t i = 0; i < length && !Empty(); ++i) {
    const uint8_t b = Byte();
    if (b < 0xC0) {
      text.push_back(kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])]);
    } else {
      // Any code unit at all, lone surrogates included.
      text.push_back(static_cast<char16_t>((b << 8) | Byte()));
    }
  }
  return text;
}

std::vector<uint8_t> Input::Rest() {
  std::vector<uint8_t> rest(data_ + pos_, data_ + size_);
  pos_ = size_;
  return rest;
}

const std::string& ScratchFolder() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* const folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    const auto path = base / ("glimm-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return new std::string(path.string());
  }();
  return *folder;
}

void ClearScratchFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace glimm::fuzz
