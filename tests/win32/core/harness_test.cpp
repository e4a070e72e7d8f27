#include <windows.h>

#include <gtest/gtest.h>

#include "core/bitmap.h"

namespace glimm {
namespace {

// The Windows test programs run under Wine: make sure the basics of the platform answer.
TEST(Win32HarnessTest, GdiCreatesAMemoryDeviceContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_GT(GetDeviceCaps(dc, BITSPIXEL), 0);
  DeleteDC(dc);
}

}  // namespace
}  // namespace glimm
