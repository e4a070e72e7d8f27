#pragma once

// What the fuzz targets share: taking typed values from the fuzzer's bytes, and a check that
// stops the run on a broken invariant in every build (assert is compiled out of release builds).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"

namespace glimm::fuzz {

// Prints the failed condition with its place and aborts, so that libFuzzer saves the input and
// the replay test fails.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::glimm::fuzz::Fail(#condition, __FILE__, __LINE__))

// Reads values off the front of the input; an exhausted input yields zeros and empty values, so
// every prefix of an input is itself a valid input.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }
  size_t Remaining() const { return size_ - pos_; }

  uint8_t Byte();
  uint32_t U32();
  // A value in [low, high] (inclusive), spread over the range.
  int64_t Between(int64_t low, int64_t high);
  bool Flag() { return (Byte() & 1) != 0; }
  // Up to maxLength UTF-16 code units drawn from a small alphabet in which the characters that
  // matter to text files (line breaks, '=', '[', ';', blanks, non-ASCII, surrogates) are common.
  String Text(size_t maxLength);
  std::vector<uint8_t> Rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A fresh folder below the temporary directory (in memory where /dev/shm exists), emptied and
// reused by every input of one process.
const std::string& ScratchFolder();
void ClearScratchFolder();

}  // namespace glimm::fuzz
