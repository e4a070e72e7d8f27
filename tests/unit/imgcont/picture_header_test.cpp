#include "imgcont/picture_header.h"

#include <gtest/gtest.h>

#include "byte_builders.h"
#include "core/bitmap.h"

namespace glimm {
namespace {

using test::Bytes;

struct PngCase {
  int colorType, bitDepth, bitCount;
};

TEST(PngFactsTest, BitCountIsDepthTimesSamples) {
  const PngCase cases[] = {{0, 1, 1},  {0, 16, 16}, {3, 4, 4},  {3, 8, 8},   {2, 8, 24}, {2, 16, 48},
                           {4, 8, 16}, {4, 16, 32}, {6, 8, 32}, {6, 16, 64}, {5, 8, 0},  {7, 8, 0}};
  for (const PngCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour type " << c.colorType << " depth " << c.bitDepth);
    auto facts = ReadPngFacts(test::PngFile(7, 5, c.bitDepth, c.colorType));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 7u);
    EXPECT_EQ(facts->height, 5u);
    EXPECT_EQ(PngBitCount(facts->colorType, facts->bitDepth), c.bitCount);
  }
}

struct TransparencyCase {
  const char* name;
  int colorType, bitDepth;
  Bytes plte, trns;
  PngTransparency expected;
  uint32_t color;
};

TEST(PngFactsTest, TransparencyFromAlphaChannelOrTrns) {
  const Bytes plte = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  const TransparencyCase cases[] = {
      {"RGBA", 6, 8, {}, {}, PngTransparency::Partial, 0},
      {"grey+alpha", 4, 8, {}, {}, PngTransparency::Partial, 0},
      {"RGB opaque", 2, 8, {}, {}, PngTransparency::None, 0},
      {"palette, one clear entry", 3, 8, plte, {255, 0}, PngTransparency::Bit, 0x3C3228},
      {"palette, graded entry", 3, 8, plte, {255, 128, 0}, PngTransparency::Partial, 0},
      {"palette, all opaque", 3, 8, plte, {255, 255}, PngTransparency::None, 0},
      {"grey 8 key", 0, 8, {}, {0, 0x80}, PngTransparency::Bit, 0x808080},
      {"grey 4 key", 0, 4, {}, {0, 0x0F}, PngTransparency::Bit, 0xFFFFFF},
      {"RGB 16 key", 2, 16, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, PngTransparency::Bit, 0x9A5612},
      {"RGB 8 key", 2, 8, {}, {0, 1, 0, 2, 0, 3}, PngTransparency::Bit, 0x030201},
  };
  for (const TransparencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, Bytes>> chunks;
    if (!c.plte.empty()) chunks.emplace_back("PLTE", c.plte);
    if (!c.trns.empty()) chunks.emplace_back("tRNS", c.trns);
    auto facts = ReadPngFacts(test::PngFile(2, 2, c.bitDepth, c.colorType, chunks));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->transparency, c.expected);
    if (c.expected == PngTransparency::Bit) {
      EXPECT_EQ(facts->transparentColor, c.color);
    }
  }
}

TEST(PngFactsTest, RejectsWhatIsNotAPngHeader) {
  Bytes good = test::PngFile(1, 1, 8, 2);
  const Bytes cases[] = {
      {},
      Bytes(good.begin(), good.begin() + 8),   // signature only
      Bytes(good.begin(), good.begin() + 20),  // IHDR cut short
      test::BmpFile(1, 1, 24, {}, {0, 0, 0, 0}),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(ReadPngFacts(cases[i]));
  }
}

TEST(PngFactsTest, TruncatedChunkAfterHeaderStillGivesHeaderFacts) {
  Bytes b = test::PngFile(3, 4, 8, 3, {{"PLTE", Bytes(30, 1)}});
  b.resize(8 + 25 + 10);  // into the PLTE chunk
  auto facts = ReadPngFacts(b);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->bitDepth, 8);
  EXPECT_EQ(facts->transparency, PngTransparency::None);
}

struct GifCase {
  const char* name;
  int globalBits;
  std::vector<test::GifFrameSpec> frames;
  int deepest;
};

TEST(GifFactsTest, DeepestColourTableOverGlobalAndLocalTables) {
  const GifCase cases[] = {
      {"global 8 only", 8, {{0, 0, 4, 4, 0}}, 8},
      {"global 2, local 8 on second frame", 2, {{0, 0, 4, 4, 0}, {1, 1, 2, 2, 8}}, 8},
      {"global 4, local 1", 4, {{0, 0, 4, 4, 1}}, 4},
      {"local tables only", 0, {{0, 0, 4, 4, 3}, {0, 0, 4, 4, 5}}, 5},
      {"no tables", 0, {{0, 0, 4, 4, 0}}, 0},
  };
  for (const GifCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto facts = ReadGifFacts(test::GifFile(6, 5, c.globalBits, c.frames));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 6);
    EXPECT_EQ(facts->height, 5);
    EXPECT_EQ(facts->deepestTableBits, c.deepest);
    ASSERT_TRUE(facts->firstFrame);
    EXPECT_EQ(facts->firstFrame->width, c.frames[0].width);
  }
}

TEST(GifFactsTest, TruncatedFileKeepsWhatWasFound) {
  Bytes full = test::GifFile(6, 5, 2, {{0, 0, 4, 4, 0}, {1, 2, 3, 3, 7}});
  for (size_t cut = 13; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    auto facts = ReadGifFacts(Bytes(full.begin(), full.begin() + cut));
    ASSERT_TRUE(facts);
    EXPECT_GE(facts->deepestTableBits, 2);
    EXPECT_LE(facts->deepestTableBits, 7);
  }
  EXPECT_FALSE(ReadGifFacts(Bytes(full.begin(), full.begin() + 12)));
  EXPECT_FALSE(ReadGifFacts(Bytes{'G', 'I', 'F', '9', '9', 'a', 1, 0, 1, 0, 0, 0, 0}));
}

Bytes JpegWithSof(uint16_t width, uint16_t height) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
  b.insert(b.end(),
           {0xFF, 0xC2, 0x00, 0x0B, 8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
            static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
  return b;
}

struct ClaimCase {
  const char* name;
  Bytes bytes;
  bool recognised;
  uint32_t width, height;
  bool fits;
};

TEST(ClaimedSizeTest, HeadersClaimSizesThatAreCheckedBeforeDecoding) {
  const ClaimCase cases[] = {
      {"small PNG", test::PngFile(640, 480, 8, 6), true, 640, 480, true},
      {"huge PNG", test::PngFile(100000, 100000, 8, 2), true, 100000, 100000, false},
      {"huge GIF", test::GifFile(65535, 65535, 8, {}), true, 65535, 65535, false},
      {"GIF frame beyond screen", test::GifFile(10, 10, 8, {{60000, 0, 60000, 60000, 0}}), true, 120000,
       60000, false},
      {"BMP top-down", test::BmpFile(3, -2, 24, {}, Bytes(24)), true, 3, 2, true},
      {"huge BMP", test::BmpFile(100000, 100000, 24, {}, {}), true, 100000, 100000, false},
      {"JPEG", JpegWithSof(320, 200), true, 320, 200, true},
      {"huge JPEG", JpegWithSof(65535, 65535), true, 65535, 65535, false},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0, 0, true},
      {"empty", Bytes{}, false, 0, 0, true},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto size = ReadClaimedSize(c.bytes);
    ASSERT_EQ(size.has_value(), c.recognised);
    if (!size) continue;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    EXPECT_EQ(ClaimedSizeFits(*size), c.fits);
  }
}

}  // namespace
}  // namespace glimm
