/*
 * Checks the routines that turn rows of 24- and 32-bit pixels into one grey byte per pixel, for
 * every kernel available on the running processor. Each result is compared with a plain integer
 * average computed here. One test covers all colours at a single row width; the other varies width
 * and start offset to reach block ends and unaligned addresses.
 */
#include "imgcont/grey_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace glimm {
namespace {

// Both row functions share one signature: kernel, source, destination and width in pixels. That
// lets the same loops test either layout.
struct FormatCase {
  const char* name;
  int bytesPerPixel;
  void (*row)(GreyKernel, const uint8_t*, uint8_t*, int);
};

constexpr FormatCase kFormats[] = {{"24-bit", 3, GreyRow24With}, {"32-bit", 4, GreyRow32With}};

const char* KernelName(GreyKernel kernel) {
  switch (kernel) {
    case GreyKernel::Plain:
      return "plain";
    case GreyKernel::Sse2:
      return "SSE2";
    case GreyKernel::Ssse3:
      return "SSSE3";
    case GreyKernel::Avx2:
      return "AVX2";
  }
  // The switch has no default, so a value outside the named kernels ends up here.
  return "?";
}

// The bytes are promoted to int, so the sum of up to 765 does not wrap. The division rounds down:
// 255, 255 and 254 give 764 / 3 = 254.
uint8_t Expected(const uint8_t* pixel) { return static_cast<uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3); }

// A linear congruential step with a fixed start repeats the same data on each run. The low 8 bits
// are dropped because they have short periods in such a generator.
uint32_t Next(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

TEST(GreyRowsTest, ThePlainKernelIsAlwaysThere) {
  ASSERT_FALSE(AvailableGreyKernels().empty());
  EXPECT_EQ(AvailableGreyKernels().front(), GreyKernel::Plain);
}

// Every colour there is, in rows of 4096 pixels, through every kernel this processor runs, in both
// layouts (the fourth byte of 32-bit pixels holds noise that must not count).
TEST(GreyRowsTest, EveryColourGivesTheAverageInEveryKernel) {
  // 2^24 colours in rows of 4096 make 4096 rows.
  constexpr int kWidth = 4096, kRows = (1 << 24) / kWidth;
  for (const FormatCase& format : kFormats) {
    for (GreyKernel kernel : AvailableGreyKernels()) {
      SCOPED_TRACE(testing::Message() << format.name << " " << KernelName(kernel));
      std::vector<uint8_t> row(static_cast<size_t>(kWidth) * format.bytesPerPixel);
      std::vector<uint8_t> grey(kWidth);
      uint32_t noise = 99;
      int wrong = 0;
      for (int r = 0; r < kRows; ++r) {
        for (int x = 0; x < kWidth; ++x) {
          // Row and column together number the colour. Row 1, pixel 2 gives 4098 = 0x001002,
          // stored as the bytes 02, 10, 00.
          const uint32_t colour = static_cast<uint32_t>(r) * kWidth + static_cast<uint32_t>(x);
          uint8_t* p = &row[static_cast<size_t>(x) * format.bytesPerPixel];
          p[0] = static_cast<uint8_t>(colour);
          p[1] = static_cast<uint8_t>(colour >> 8);
          p[2] = static_cast<uint8_t>(colour >> 16);
          if (format.bytesPerPixel == 4) p[3] = static_cast<uint8_t>(Next(noise));
        }
        format.row(kernel, row.data(), grey.data(), kWidth);
        // Stops comparing after five wrong pixels, so a broken kernel does not flood the log with
        // millions of failures.
        for (int x = 0; x < kWidth && wrong < 5; ++x) {
          if (grey[x] == Expected(&row[static_cast<size_t>(x) * format.bytesPerPixel])) continue;
          ++wrong;
          ADD_FAILURE() << "row " << r << " pixel " << x;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Random pixels in rows of every width up to a few blocks, starting at every byte offset: whole
// blocks, the tail after them and unaligned rows, and not a byte written past the row's end.
TEST(GreyRowsTest, RandomRowsOfEveryWidthAndOffset) {
  uint32_t state = 2024;
  for (const FormatCase& format : kFormats) {
    for (GreyKernel kernel : AvailableGreyKernels()) {
      for (int width = 1; width <= 100; ++width) {
        for (int offset = 0; offset < 4; ++offset) {
          SCOPED_TRACE(testing::Message() << format.name << " " << KernelName(kernel) << " width " << width
                                          << " offset " << offset);
          std::vector<uint8_t> source(static_cast<size_t>(width) * format.bytesPerPixel + offset);
          for (uint8_t& b : source) b = static_cast<uint8_t>(Next(state));
          // The extra byte behind the row is a guard. It must still hold 0xA5 after the call,
          // which shows that a block write did not run over the end.
          std::vector<uint8_t> grey(static_cast<size_t>(width) + 1 + offset, 0xA5);
          const uint8_t* row = source.data() + offset;
          format.row(kernel, row, grey.data() + offset, width);
          for (int x = 0; x < width; ++x)
            ASSERT_EQ(grey[static_cast<size_t>(x + offset)], Expected(row + x * format.bytesPerPixel)) << x;
          EXPECT_EQ(grey[static_cast<size_t>(width + offset)], 0xA5);
        }
      }
    }
  }
}

}  // namespace
}  // namespace glimm
