/*
 * Checks the in-memory bitmap stream that ImgContainer::BuildDibStream lays out: a 14-byte file
 * header, a 40-byte info header, an optional palette and the pixel rows. The tests read fields
 * back at fixed byte offsets and compare the returned pointers with positions inside the same
 * vector. Those pointers are usable only while the vector keeps its storage, so the checks run
 * before anything resizes it. A failed request is expected to return null, report one message and
 * leave the outputs alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imgcont/img_container.h"

namespace glimm {
namespace {

// The top byte is widened before its shift: as a promoted int, a byte of 0x80 or more shifted by
// 24 would reach the sign bit.
uint32_t Le32At(const std::vector<uint8_t>& s, size_t at) {
  return s[at] | (s[at + 1] << 8) | (s[at + 2] << 16) | (uint32_t{s[at + 3]} << 24);
}
uint16_t Le16At(const std::vector<uint8_t>& s, size_t at) {
  return static_cast<uint16_t>(s[at] | (s[at + 1] << 8));
}

// The stride is the row length in bytes rounded up to a multiple of 4: 33 pixels at 1 bit need 5
// bytes and take 8.
struct DibCase {
  int code, width, height;
  int bitCount, stride;
  uint32_t paletteBytes, colorsUsed;
};

TEST(BuildDibStreamTest, HeadersSizesAndPointers) {
  const DibCase cases[] = {
      {8, 3, 2, 8, 4, 1024, 256},        {24, 1, 1, 24, 4, 0, 0}, {0, 1, 1, 24, 4, 0, 0},
      {2, 5, 3, 4, 4, 64, 16},           {4, 9, 2, 4, 8, 64, 16}, {1, 33, 2, 1, 8, 8, 2},
      {16, 3, 3, 16, 8, 0, 0},           {32, 2, 5, 32, 8, 0, 0}, {24, 5, 4, 24, 16, 0, 0},
      {8, 70000, 1, 8, 4464, 1024, 256},  // width taken as 16 bits: 70000 & 0xFFFF = 4464
  };
  for (const DibCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " " << c.width << "x" << c.height);
    ImgContainer container;
    std::vector<uint8_t> s;
    uint8_t* header = nullptr;
    // Starts at a value no case expects, so a stride that is not written shows up.
    int stride = -1;
    uint8_t* top = container.BuildDibStream(s, c.code, c.width, c.height, &header, &stride);
    uint32_t w16 = static_cast<uint16_t>(c.width);
    uint32_t pixels = static_cast<uint32_t>(c.stride * c.height);
    uint32_t size = 54 + c.paletteBytes + pixels;
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(s.size(), size);
    EXPECT_EQ(stride, c.stride);
    EXPECT_EQ(header, s.data() + 14);
    // Rows are stored bottom-up, so the picture's top row is the last one in memory. For 3x2 at 8
    // bits that is 54 + 1024 + 1 * 4 = 1082.
    EXPECT_EQ(top, s.data() + 54 + c.paletteBytes + (c.height - 1) * c.stride);
    EXPECT_EQ(s[0], 'B');
    EXPECT_EQ(s[1], 'M');
    EXPECT_EQ(Le32At(s, 2), size);
    EXPECT_EQ(Le32At(s, 6), 0u);
    EXPECT_EQ(Le32At(s, 10), 54 + c.paletteBytes);
    EXPECT_EQ(Le32At(s, 14), 40u);
    EXPECT_EQ(Le32At(s, 18), w16);
    EXPECT_EQ(Le32At(s, 22), static_cast<uint32_t>(c.height));
    EXPECT_EQ(Le16At(s, 26), 1);
    EXPECT_EQ(Le16At(s, 28), c.bitCount);
    EXPECT_EQ(Le32At(s, 30), 0u);
    EXPECT_EQ(Le32At(s, 34), pixels);
    EXPECT_EQ(Le32At(s, 38), 0u);
    EXPECT_EQ(Le32At(s, 42), 0u);
    EXPECT_EQ(Le32At(s, 46), c.colorsUsed);
    EXPECT_EQ(Le32At(s, 50), 0u);
  }
}

TEST(BuildDibStreamTest, EightBitThreeByTwoMatchesTheLayout) {
  ImgContainer container;
  std::vector<uint8_t> s;
  uint8_t* header = nullptr;
  int stride = 0;
  uint8_t* top = container.BuildDibStream(s, 8, 3, 2, &header, &stride);
  EXPECT_EQ(s.size(), 1086u);
  EXPECT_EQ(Le32At(s, 2), 1086u);
  EXPECT_EQ(Le32At(s, 10), 1078u);
  EXPECT_EQ(top - s.data(), 1082);
  EXPECT_EQ(header - s.data(), 14);
}

TEST(BuildDibStreamTest, ZeroHeightPointsAtThePixelStart) {
  ImgContainer container;
  std::vector<uint8_t> s;
  // Both output pointers may be null. With no rows, the last-row formula would land one stride
  // before the pixels, so the start at byte 54 is expected instead.
  uint8_t* top = container.BuildDibStream(s, 24, 4, 0, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(s.size(), 54u);
  EXPECT_EQ(top, s.data() + 54);
}

TEST(BuildDibStreamTest, UnobtainableSizeReportsAndReturnsNull) {
  ImgContainer container;
  std::vector<std::pair<String, String>> reports;
  container.SetErrorReporter(
      [&](const String& text, const String& caption) { reports.emplace_back(text, caption); });
  std::vector<uint8_t> s(7, 0xAB);
  uint8_t* header = nullptr;
  int stride = 0;
  // 65535 x 65535 at 32 bits is about 17 GB: more than one picture may hold in either build.
  EXPECT_EQ(container.BuildDibStream(s, 32, 65535, 65535, &header, &stride), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, u"メモリが確保出来ません!!");
  EXPECT_EQ(reports[0].second, u"Error!!");
  EXPECT_EQ(s.size(), 7u);  // the stream keeps what it had
  EXPECT_EQ(header, nullptr);
}

}  // namespace
}  // namespace glimm
