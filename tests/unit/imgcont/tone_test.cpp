#include "imgcont/tone.h"

#include <gtest/gtest.h>

#include <cstring>

#include "imgcont/img_container.h"

namespace glimm {
namespace {

struct Rgb {
  int r, g, b;
};

struct ToneCase {
  int kind;
  uint8_t grey;
  Rgb expected;
};

TEST(ToneColorTest, LevelsPerTone) {
  const ToneCase cases[] = {
      {0, 85, {85, 85, 85}},     {1, 85, {85, 76, 66}},      {2, 85, {66, 76, 85}},
      {3, 85, {76, 85, 66}},     {1, 255, {255, 229, 198}},  {2, 255, {198, 229, 255}},
      {3, 255, {229, 255, 198}}, {0, 255, {255, 255, 255}},  {1, 0, {0, 0, 0}},
      {2, 0, {0, 0, 0}},         {3, 0, {0, 0, 0}},          {4, 200, {200, 200, 200}},
      {-1, 10, {10, 10, 10}},    {99, 128, {128, 128, 128}}, {1, 10, {10, 9, 7}},
      {1, 50, {50, 45, 39}},
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " grey " << int(c.grey));
    PaletteEntry e = ToneColor(c.kind, c.grey);
    EXPECT_EQ(e.red, c.expected.r);
    EXPECT_EQ(e.green, c.expected.g);
    EXPECT_EQ(e.blue, c.expected.b);
    EXPECT_EQ(e.reserved, 0);
  }
}

TEST(ToneColorTest, EqualsTruncatedDoubleProductsForEveryLevel) {
  for (int g = 0; g < 256; ++g) {
    PaletteEntry sepia = ToneColor(1, static_cast<uint8_t>(g));
    ASSERT_EQ(sepia.green, static_cast<int>(g * 0.9)) << g;
    ASSERT_EQ(sepia.blue, static_cast<int>(g * 0.78)) << g;
  }
}

TEST(GreyLevelTest, PlainAverageRoundedDown) {
  EXPECT_EQ(GreyLevel(0, 0, 255), 85);
  EXPECT_EQ(GreyLevel(255, 255, 255), 255);
  EXPECT_EQ(GreyLevel(1, 1, 0), 0);
  EXPECT_EQ(GreyLevel(2, 2, 1), 1);
}

// A picture of the given colours (0x00RRGGBB), one row per vector, in a true-colour format.
Bitmap TrueColor(PixelFormat format, const std::vector<std::vector<uint32_t>>& rows) {
  Bitmap bmp;
  int bytes = format == PixelFormat::Bits24 ? 3 : 4;
  EXPECT_TRUE(bmp.Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format));
  for (size_t r = 0; r < rows.size(); ++r) {
    uint8_t* line = bmp.ScanLine(static_cast<int>(r));
    for (size_t x = 0; x < rows[r].size(); ++x) {
      uint32_t c = rows[r][x];
      line[x * bytes] = static_cast<uint8_t>(c);
      line[x * bytes + 1] = static_cast<uint8_t>(c >> 8);
      line[x * bytes + 2] = static_cast<uint8_t>(c >> 16);
      if (bytes == 4) line[x * 4 + 3] = static_cast<uint8_t>(x * 100);  // alpha that must be ignored
    }
  }
  return bmp;
}

TEST(ToneConvertTest, TrueColourBecomesEightBitGreyIndicesWithTonePalette) {
  const std::vector<std::vector<uint32_t>> rows = {{0xFF0000, 0xFFFFFF, 0x000000},
                                                   {0x00FF00, 0x123456, 0x0000FF}};
  const int expectedIndex[2][3] = {{85, 255, 0}, {85, (0x12 + 0x34 + 0x56) / 3, 85}};
  for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    for (int kind = 0; kind <= 4; ++kind) {
      SCOPED_TRACE(testing::Message() << "bits " << FormatStorageBits(format) << " kind " << kind);
      Bitmap source = TrueColor(format, rows);
      if (format == PixelFormat::Bits32) source.SetAlphaMeaningful(true);
      Bitmap before = source;
      Bitmap target;
      ImgContainer container;
      ASSERT_TRUE(container.ToneConvert(target, source, kind));
      ASSERT_EQ(target.Format(), PixelFormat::Bits8);
      EXPECT_EQ(target.Width(), 3);
      EXPECT_EQ(target.Height(), 2);
      EXPECT_FALSE(target.AlphaMeaningful());
      ASSERT_EQ(target.Palette().size(), 256u);
      for (int g = 0; g < 256; ++g) ASSERT_EQ(target.Palette()[g], ToneColor(kind, static_cast<uint8_t>(g)));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(target.ScanLine(y)[x], expectedIndex[y][x]) << x << "," << y;
      EXPECT_EQ(std::memcmp(source.Bits(), before.Bits(), source.ByteSize()), 0);
    }
  }
}

TEST(ToneConvertTest, WideRowsOfEveryLengthMatchThePerPixelAverage) {
  // Widths around the sixteen-pixel blocks, so that whole blocks and the tail both count.
  uint32_t state = 7;
  for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    for (int width : {1, 15, 16, 17, 31, 32, 33, 64, 101}) {
      SCOPED_TRACE(testing::Message() << "bits " << FormatStorageBits(format) << " width " << width);
      Bitmap source;
      ASSERT_TRUE(source.Create(width, 3, format));
      for (size_t i = 0; i < source.ByteSize(); ++i) {
        state = state * 1103515245u + 12345u;
        source.Bits()[i] = static_cast<uint8_t>(state >> 16);
      }
      Bitmap target;
      ImgContainer container;
      ASSERT_TRUE(container.ToneConvert(target, source, 0));
      const int bytes = FormatStorageBits(format) / 8;
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = source.ScanLine(y) + x * bytes;
          ASSERT_EQ(target.ScanLine(y)[x], (p[0] + p[1] + p[2]) / 3) << x << "," << y;
        }
      }
    }
  }
}

TEST(ToneConvertTest, WhiteInSepiaAndBlackInEveryTone) {
  ImgContainer container;
  Bitmap white = TrueColor(PixelFormat::Bits24, {{0xFFFFFF, 0xFFFFFF}});
  Bitmap toned;
  ASSERT_TRUE(container.ToneConvert(toned, white, 1));
  EXPECT_EQ(toned.PixelArgb(0, 0), 0xFFFFE5C6u);
  EXPECT_EQ(toned.PixelArgb(1, 0), 0xFFFFE5C6u);
  Bitmap black = TrueColor(PixelFormat::Bits24, {{0, 0}});
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(container.ToneConvert(toned, black, kind));
    EXPECT_EQ(toned.PixelArgb(1, 0), 0xFF000000u);
  }
}

TEST(ToneConvertTest, PalettisedSourcesKeepIndicesAndToneEachEntry) {
  struct Case {
    PixelFormat format;
    size_t entries;
  };
  const Case cases[] = {
      {PixelFormat::Bits1, 2}, {PixelFormat::Bits4, 16}, {PixelFormat::Bits8, 256}, {PixelFormat::Bits8, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << FormatStorageBits(c.format) << " entries " << c.entries);
    Bitmap source;
    ASSERT_TRUE(source.Create(5, 3, c.format));
    std::vector<PaletteEntry> palette(c.entries);
    for (size_t i = 0; i < c.entries; ++i)
      palette[i] = PaletteEntry{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 3), 9};
    source.SetPalette(palette);
    for (int y = 0; y < 3; ++y)
      for (int b = 0; b < source.Stride(); ++b)
        source.ScanLine(y)[b] = static_cast<uint8_t>(y * 31 + b * 5 + 1);
    Bitmap target;
    ImgContainer container;
    ASSERT_TRUE(container.ToneConvert(target, source, 2));
    EXPECT_EQ(target.Format(), c.format);
    ASSERT_EQ(target.Palette().size(), c.entries);
    for (size_t i = 0; i < c.entries; ++i) {
      const PaletteEntry& e = palette[i];
      EXPECT_EQ(target.Palette()[i], ToneColor(2, GreyLevel(e.blue, e.green, e.red))) << i;
    }
    ASSERT_EQ(target.ByteSize(), source.ByteSize());
    EXPECT_EQ(std::memcmp(target.Bits(), source.Bits(), source.ByteSize()), 0);
    EXPECT_EQ(source.Palette(), palette);
  }
}

TEST(ToneConvertTest, TargetOfTheSameSizeIsOverwrittenCompletely) {
  ImgContainer container;
  Bitmap first = TrueColor(PixelFormat::Bits24, {{0xFFFFFF, 0x000000}, {0x0000FF, 0xFF0000}});
  Bitmap second = TrueColor(PixelFormat::Bits24, {{0x000000, 0xFFFFFF}, {0x00FF00, 0x000000}});
  Bitmap target;
  ASSERT_TRUE(container.ToneConvert(target, first, 1));
  target.SetTransparent(true, 0x123456);
  ASSERT_TRUE(container.ToneConvert(target, second, 3));
  EXPECT_EQ(target.ScanLine(0)[0], 0);
  EXPECT_EQ(target.ScanLine(0)[1], 255);
  EXPECT_EQ(target.ScanLine(1)[0], 85);
  EXPECT_EQ(target.Palette()[255], ToneColor(3, 255));
  EXPECT_FALSE(target.Transparent());
  // Another size gets a bitmap of its own size.
  Bitmap wide = TrueColor(PixelFormat::Bits24, {{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}});
  ASSERT_TRUE(container.ToneConvert(target, wide, 0));
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(target.Height(), 1);
}

std::unique_ptr<PixelStore> NoMemory(const PixelStoreRequest&) { return nullptr; }

TEST(ToneConvertTest, NoMemoryReportsAndLeavesTheTarget) {
  ImgContainer container;
  std::vector<std::pair<String, String>> reports;
  container.SetErrorReporter(
      [&](const String& text, const String& caption) { reports.emplace_back(text, caption); });
  Bitmap source = TrueColor(PixelFormat::Bits32, {{0xFFFFFF, 0x000000}});
  Bitmap target = TrueColor(PixelFormat::Bits24, {{0x010203}});
  SetPixelStoreFactory(NoMemory);
  bool converted = container.ToneConvert(target, source, 0);
  SetPixelStoreFactory(nullptr);
  EXPECT_FALSE(converted);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, u"メモリが確保出来ません!!");
  EXPECT_EQ(reports[0].second, u"Error!!");
  EXPECT_EQ(target.Format(), PixelFormat::Bits24);
  EXPECT_EQ(target.PixelArgb(0, 0), 0xFF010203u);
}

TEST(ToneConvertTest, OtherFormatsGiveFalseAndLeaveTheTarget) {
  ImgContainer container;
  for (PixelFormat format : {PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Device}) {
    SCOPED_TRACE(static_cast<int>(format));
    Bitmap source;
    if (format != PixelFormat::Device) {
      ASSERT_TRUE(source.Create(4, 4, format));
    }
    Bitmap target;
    ASSERT_TRUE(target.Create(2, 2, PixelFormat::Bits24));
    EXPECT_FALSE(container.ToneConvert(target, source, 0));
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(target.Format(), PixelFormat::Bits24);
  }
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

// The widened toned copy shows on a true-colour screen exactly what the palettised copy shows.
TEST(WidenTonedCopyTest, SamePixelsOnTheScreenAsThePalettisedCopy) {
  Bitmap eightBit;
  ASSERT_TRUE(eightBit.Create(37, 5, PixelFormat::Bits8));
  std::vector<PaletteEntry> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                                       static_cast<uint8_t>(~i), 0};
  eightBit.SetPalette(palette);
  Bitmap fourBit;
  ASSERT_TRUE(fourBit.Create(19, 3, PixelFormat::Bits4));
  fourBit.SetPalette(std::vector<PaletteEntry>(palette.begin(), palette.begin() + 16));
  Bitmap trueColor;
  ASSERT_TRUE(trueColor.Create(23, 4, PixelFormat::Bits24));
  for (Bitmap* b : {&eightBit, &fourBit, &trueColor})
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Stride(); ++x) b->ScanLine(y)[x] = static_cast<uint8_t>(x * 37 + y * 11);

  ImgContainer images;
  for (const Bitmap* source : {&eightBit, &fourBit, &trueColor}) {
    for (int kind = 0; kind <= 4; ++kind) {
      SCOPED_TRACE(testing::Message() << "source bits " << source->StorageBits() << " kind " << kind);
      Bitmap toned, wide;
      ASSERT_TRUE(images.ToneConvert(toned, *source, kind));
      ASSERT_TRUE(WidenTonedCopy(toned, wide));
      ASSERT_EQ(wide.Format(), PixelFormat::Bits32);
      ASSERT_EQ(wide.Width(), toned.Width());
      ASSERT_EQ(wide.Height(), toned.Height());
      for (int y = 0; y < toned.Height(); ++y)
        for (int x = 0; x < toned.Width(); ++x)
          ASSERT_EQ(wide.PixelArgb(x, y) & 0xFFFFFF, toned.PixelArgb(x, y) & 0xFFFFFF) << x << "," << y;
    }
  }
  Bitmap wide;
  EXPECT_FALSE(WidenTonedCopy(trueColor, wide));  // not a toned copy: no palette
}

}  // namespace
}  // namespace glimm
