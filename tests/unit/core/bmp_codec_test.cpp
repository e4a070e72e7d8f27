/*
 * Tests the BMP encoder and decoder together and apart. Round trips send a patterned bitmap
 * through EncodeBmp and ReadBmpBytes and compare the pixels as ARGB, so they show that both sides
 * agree; files built by BmpBuilder or written out as bytes then test the reader against layouts
 * the round trips do not cover, such as top-down rows, run-length codes, odd masks and the short
 * header. The refusal tests change a valid file and expect both a false result and an emptied
 * target. The last test goes through a real file in the temporary directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bmp_reader.h"
#include "core/bmp_writer.h"

namespace glimm {
namespace {

// Fills every byte of the pixel rows (padding excluded) with a pattern that differs per pixel.
void FillPattern(Bitmap& bmp) {
  // Rounded up to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes, and the spare bits of
  // the last byte are filled too.
  int rowBytes = (bmp.Width() * bmp.StorageBits() + 7) / 8;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int i = 0; i < rowBytes; ++i) bmp.ScanLine(y)[i] = static_cast<uint8_t>(37 * y + 11 * i + 5);
}

// Padding and storage format are not compared, only the colours. A failed ASSERT ends this helper
// but not the test that called it.
void ExpectSamePixels(const Bitmap& a, const Bitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      ASSERT_EQ(a.PixelArgb(x, y), b.PixelArgb(x, y));
    }
}

TEST(BmpCodecTest, EveryFormatSurvivesARoundTrip) {
  struct Case {
    PixelFormat format;
    bool alpha;
  } cases[] = {{PixelFormat::Bits1, false},  {PixelFormat::Bits4, false},  {PixelFormat::Bits8, false},
               {PixelFormat::Bits15, false}, {PixelFormat::Bits16, false}, {PixelFormat::Bits24, false},
               {PixelFormat::Bits32, false}, {PixelFormat::Bits32, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << FormatStorageBits(c.format) << " format "
                                    << static_cast<int>(c.format) << " alpha " << c.alpha);
    Bitmap src;
    // A width of 5 leaves a partly used last byte at 1 and 4 bits and padding bytes in formats
    // such as 24 bits, where a row has 15 bytes in 16.
    ASSERT_TRUE(src.Create(5, 3, c.format));
    FillPattern(src);
    if (src.HasPalette()) {
      std::vector<PaletteEntry> pal(src.Palette().size());
      for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
      src.SetPalette(pal);
    }
    src.SetAlphaMeaningful(c.alpha);
    Bitmap back;
    ASSERT_TRUE(ReadBmpBytes(EncodeBmp(src), back));
    EXPECT_EQ(back.Format(), src.Format());
    EXPECT_EQ(back.AlphaMeaningful(), c.alpha);
    EXPECT_EQ(back.Palette(), src.Palette());
    ExpectSamePixels(src, back);
  }
}

TEST(BmpCodecTest, WrittenHeaderFieldsMatchTheBitmap) {
  Bitmap bmp;
  ASSERT_TRUE(bmp.Create(3, 2, PixelFormat::Bits8));
  std::vector<uint8_t> bytes = EncodeBmp(bmp);
  // File header, info header, 256 palette entries of 4 bytes, and two rows of 3 pixels padded to 4
  // bytes. The pixels therefore begin at 14 + 40 + 1024 = 1078.
  ASSERT_EQ(bytes.size(), 14u + 40u + 1024u + 8u);
  auto u32 = [&](size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
  };
  EXPECT_EQ(u32(2), 1086);   // file size
  EXPECT_EQ(u32(10), 1078);  // pixel offset
  EXPECT_EQ(u32(46), 256);   // colours used
  EXPECT_TRUE(EncodeBmp(Bitmap()).empty());
}

// A BMP file image built field by field, so each test can spoil exactly one field.
struct BmpBuilder {
  // With 16 bytes in pixels, the defaults describe a valid picture: 2 pixels of 3 bytes make 6,
  // padded to 8 bytes a row. A negative height means that the top row comes first.
  int32_t width = 2;
  int32_t height = 2;
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  uint32_t headerSize = 40;
  std::vector<uint32_t> masks;
  std::vector<uint8_t> palette;  // 4 bytes an entry
  std::vector<uint8_t> pixels;
  // Negative means that Build works out the offset itself. The wider type leaves room for that
  // mark beside the whole 32-bit range.
  int64_t pixelOffsetOverride = -1;

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out;
    auto p16 = [&](uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto p32 = [&](uint32_t v) { p16(v & 0xFFFF), p16(v >> 16); };
    // After a 40-byte header the masks are extra bytes before the palette. Longer headers hold
    // them inside, so there they are already counted in headerSize.
    size_t extra = headerSize == 40 ? 4 * masks.size() : 0;
    uint32_t offset = static_cast<uint32_t>(14 + headerSize + extra + palette.size());
    if (pixelOffsetOverride >= 0) offset = static_cast<uint32_t>(pixelOffsetOverride);
    out.push_back('B'), out.push_back('M');
    p32(static_cast<uint32_t>(offset + pixels.size())), p32(0), p32(offset);
    p32(headerSize), p32(static_cast<uint32_t>(width)), p32(static_cast<uint32_t>(height));
    p16(planes), p16(bitCount), p32(compression), p32(static_cast<uint32_t>(pixels.size()));
    p32(0), p32(0), p32(colorsUsed), p32(0);
    // The fields so far end at byte 54, so the masks begin there in both layouts. The loop below
    // fills the rest of a longer header with zeros; four masks fill a 56-byte header exactly,
    // ending at 70.
    for (uint32_t m : masks) p32(m);
    while (out.size() < 14 + headerSize + extra) out.push_back(0);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};

TEST(BmpCodecTest, TopDownRowsArePlacedFromTheTop) {
  BmpBuilder b;
  b.height = -2;
  // Each row is 6 colour bytes and 2 of padding. Pixel (1, 1) is bytes 10, 11, 12 in blue, green,
  // red order, so 0xFF0C0B0A. With the height made positive below, the same first row becomes the
  // bottom one.
  b.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  Bitmap bmp;
  ASSERT_TRUE(ReadBmpBytes(b.Build(), bmp));
  EXPECT_EQ(bmp.PixelArgb(0, 0), 0xFF030201u);
  EXPECT_EQ(bmp.PixelArgb(1, 1), 0xFF0C0B0Au);
  b.height = 2;
  ASSERT_TRUE(ReadBmpBytes(b.Build(), bmp));
  EXPECT_EQ(bmp.PixelArgb(0, 1), 0xFF030201u);
}

// Run-length coded rows, bottom row first, decode to the palette indices they name and keep the
// file's bit depth and palette.
TEST(BmpCodecTest, RunLengthCodedRowsKeepTheirIndices) {
  struct Case {
    const char* name;
    uint16_t bitCount;
    uint32_t compression;
    std::vector<uint8_t> codes;
    // A pair of count and value is a run; a leading 0 announces a command: 0 ends the line, 1 ends
    // the picture, 2 moves on, and 3 or more is a count of literal indices padded to an even
    // length. In the delta case, {1, 4} writes index 4 at x = 0, {0, 2, 1, 1} moves one right and
    // one row up to x = 2, and {1, 8} writes there. Skipped pixels stay 0.
    std::vector<std::vector<int>> rows;  // indices, top row first
  } cases[] = {
      {"RLE8 runs and end of line", 8, 1, {3, 7, 0, 0, 2, 5, 1, 6, 0, 0, 0, 1}, {{5, 5, 6}, {7, 7, 7}}},
      {"RLE8 absolute run with padding", 8, 1, {0, 3, 1, 2, 3, 0, 0, 0, 3, 9, 0, 1}, {{9, 9, 9}, {1, 2, 3}}},
      {"RLE8 delta skips pixels", 8, 1, {1, 4, 0, 2, 1, 1, 1, 8, 0, 1}, {{0, 0, 8}, {4, 0, 0}}},
      {"RLE8 early end leaves index 0", 8, 1, {2, 3, 0, 1}, {{0, 0, 0}, {3, 3, 0}}},
      {"RLE4 alternating runs", 4, 2, {3, 0x12, 0, 0, 3, 0xF0, 0, 1}, {{15, 0, 15}, {1, 2, 1}}},
      {"RLE4 absolute run", 4, 2, {0, 3, 0x45, 0x60, 0, 0, 1, 0x90, 0, 1}, {{9, 0, 0}, {4, 5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpBuilder b;
    b.width = 3;
    b.bitCount = c.bitCount;
    b.compression = c.compression;
    b.colorsUsed = 16;
    // Green and blue both carry the index, so a colour tells which entry was used: index 5 reads
    // as 0xFF015005.
    for (int i = 0; i < 16; ++i) b.palette.insert(b.palette.end(), {uint8_t(i), uint8_t(16 * i), 1, 0});
    b.pixels = c.codes;
    Bitmap bmp;
    ASSERT_TRUE(ReadBmpBytes(b.Build(), bmp));
    EXPECT_EQ(bmp.Format(), c.bitCount == 8 ? PixelFormat::Bits8 : PixelFormat::Bits4);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const int i = c.rows[y][x];
        EXPECT_EQ(bmp.PixelArgb(x, y), 0xFF000000u | (1u << 16) | (uint32_t(16 * i) << 8) | uint32_t(i))
            << x << "," << y;
      }
  }
}

TEST(BmpCodecTest, ColoursUsedLimitsThePalette) {
  BmpBuilder b;
  b.bitCount = 8;
  b.width = 1;
  b.height = 1;
  b.colorsUsed = 2;
  // Only two entries are stored, so a reader that expected 256 would run past them. Index 1
  // selects blue 40, green 50, red 60, which is 0xFF3C3228.
  b.palette = {10, 20, 30, 0, 40, 50, 60, 0};
  b.pixels = {1, 0, 0, 0};
  Bitmap bmp;
  ASSERT_TRUE(ReadBmpBytes(b.Build(), bmp));
  EXPECT_EQ(bmp.Format(), PixelFormat::Bits8);
  EXPECT_EQ(bmp.Palette().size(), 2u);
  EXPECT_EQ(bmp.PixelArgb(0, 0), 0xFF3C3228u);
}

TEST(BmpCodecTest, UnusualMasksAreUnpackedTo32Bits) {
  struct Case {
    const char* name;
    uint16_t bitCount;
    uint32_t headerSize;
    // In the order red, green, blue and, if there is a fourth, alpha.
    std::vector<uint32_t> masks;
    std::vector<uint8_t> pixel;  // one pixel, padded to 4 bytes
    PixelFormat format;
    // Narrow channels are stretched to the full 8 bits. The 4-4-4-4 pixel is 0x8321: alpha 8, red
    // 3, green 2 and blue 1 become 0x88, 0x33, 0x22, 0x11. The 10-10-10 pixel is 0x3FF003FF, with
    // red and blue at 1023, which become 255.
    uint32_t argb;
    // An alpha mask alone is not enough: the picture whose only alpha value is 0 must be read as
    // opaque, not as invisible.
    bool alpha;
  } cases[] = {
      {"5-5-5 masks keep 15 bits",
       16,
       40,
       {0x7C00, 0x03E0, 0x001F},
       {0x1F, 0x7C, 0, 0},
       PixelFormat::Bits15,
       0xFFFF00FFu,
       false},
      {"5-6-5 masks keep 16 bits",
       16,
       40,
       {0xF800, 0x07E0, 0x001F},
       {0xE0, 0x07, 0, 0},
       PixelFormat::Bits16,
       0xFF00FF00u,
       false},
      {"4-4-4-4 with alpha",
       16,
       56,
       {0x0F00, 0x00F0, 0x000F, 0xF000},
       {0x21, 0x83, 0, 0},
       PixelFormat::Bits32,
       0x88332211u,
       true},
      {"32 bits, red and blue swapped",
       32,
       40,
       {0x0000FF, 0x00FF00, 0xFF0000},
       {0x11, 0x22, 0x33, 0x44},
       PixelFormat::Bits32,
       0xFF112233u,
       false},
      {"32 bits with a zero alpha channel",
       32,
       108,
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
       {0x11, 0x22, 0x33, 0x00},
       PixelFormat::Bits32,
       0xFF332211u,
       false},
      {"10-10-10 bits",
       32,
       40,
       {0x3FF00000, 0x000FFC00, 0x000003FF},
       {0xFF, 0x03, 0xF0, 0x3F},
       PixelFormat::Bits32,
       0xFFFF00FFu,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpBuilder b;
    b.width = b.height = 1;
    b.bitCount = c.bitCount;
    b.compression = 3;
    b.headerSize = c.headerSize;
    b.masks = c.masks;
    b.pixels = c.pixel;
    Bitmap bmp;
    ASSERT_TRUE(ReadBmpBytes(b.Build(), bmp));
    EXPECT_EQ(bmp.Format(), c.format);
    EXPECT_EQ(bmp.AlphaMeaningful(), c.alpha);
    EXPECT_EQ(bmp.PixelArgb(0, 0), c.argb);
  }
}

TEST(BmpCodecTest, CoreHeaderWithThreeBytePaletteIsRead) {
  // The 12-byte header has 16-bit sizes and is followed by palette entries of three bytes, stored
  // blue first, so entry 1 reads as 0xFF302010. The pixel byte 0x80 has its top bit set, and that
  // bit is the leftmost pixel, so index 1. The file size field is 0 and the file must still be
  // read.
  std::vector<uint8_t> f = {'B',  'M', 0, 0,    0,    0,    0, 0, 0, 0, 32, 0, 0, 0,  // offset 14+12+6
                            12,   0,   0, 0,    1,    0,    1, 0, 1, 0, 1,  0,        // 1 x 1, 1 bit
                            0,    0,   0, 0x10, 0x20, 0x30,                           // two RGB triples
                            0x80, 0,   0, 0};
  Bitmap bmp;
  ASSERT_TRUE(ReadBmpBytes(f, bmp));
  EXPECT_EQ(bmp.PixelArgb(0, 0), 0xFF302010u);
}

TEST(BmpCodecTest, MalformedFilesAreRefusedAndLeaveTheTargetEmpty) {
  BmpBuilder good;
  good.pixels.assign(16, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Works on a copy, so no change carries over into the next case.
  auto spoil = [&](auto change) {
    BmpBuilder b = good;
    change(b);
    return b.Build();
  };
  std::vector<uint8_t> wrongSignature = good.Build();
  wrongSignature[0] = 'X';
  std::vector<uint8_t> headerOnly = good.Build();
  headerOnly.resize(14);
  std::vector<uint8_t> truncated = good.Build();
  // The byte removed is only padding of the last row, yet the file must be refused.
  truncated.pop_back();
  std::vector<uint8_t> hugeHeaderSize = good.Build();
  // Bytes 14 to 17 are the header size, which becomes 0x7F0000FF.
  hugeHeaderSize[14] = 0xFF, hugeHeaderSize[17] = 0x7F;
  // Several cases aim at arithmetic: the most negative height has no positive counterpart in 32
  // bits, and the huge dimensions overflow a 32-bit product. The 200 colours would need 800 bytes
  // where the file ends after the header.
  Case cases[] = {
      {"empty", {}},
      {"only the file header", headerOnly},
      {"wrong signature", wrongSignature},
      {"truncated pixels", truncated},
      {"header larger than the file", hugeHeaderSize},
      {"zero width", spoil([](BmpBuilder& b) { b.width = 0; })},
      {"negative width", spoil([](BmpBuilder& b) { b.width = -2; })},
      {"zero height", spoil([](BmpBuilder& b) { b.height = 0; })},
      {"most negative height", spoil([](BmpBuilder& b) { b.height = INT32_MIN; })},
      {"huge dimensions", spoil([](BmpBuilder& b) { b.width = 0x7FFFFFFF, b.height = 0x7FFFFFFF; })},
      {"size beyond the cap",
       spoil([](BmpBuilder& b) { b.width = 100000, b.height = 100000, b.bitCount = 32; })},
      {"two planes", spoil([](BmpBuilder& b) { b.planes = 2; })},
      {"unknown bit count", spoil([](BmpBuilder& b) { b.bitCount = 7; })},
      {"run-length compression on 24 bits", spoil([](BmpBuilder& b) { b.compression = 1; })},
      {"run-length rows stored top-down", spoil([](BmpBuilder& b) {
         // The palette is complete and the codes {0, 1} are a valid end of picture, so only the
         // negative height is left as a reason to refuse.
         b.compression = 1, b.bitCount = 8, b.height = -2, b.palette.assign(1024, 0), b.pixels = {0, 1};
       })},
      {"4-bit run-length code on 8 bits", spoil([](BmpBuilder& b) {
         b.compression = 2, b.bitCount = 8, b.palette.assign(1024, 0), b.pixels = {0, 1};
       })},
      {"bitfields on 24 bits", spoil([](BmpBuilder& b) {
         b.compression = 3, b.masks = {0xFF, 0xFF00, 0xFF0000};
       })},
      {"mask with a hole", spoil([](BmpBuilder& b) {
         // 0x5 is binary 101, so its bits are not contiguous.
         b.bitCount = 16, b.compression = 3, b.masks = {0x5, 0x30, 0xC0};
       })},
      {"mask wider than the pixel", spoil([](BmpBuilder& b) {
         // 0x10000 is bit 16, one above the highest bit of a 16-bit pixel.
         b.bitCount = 16, b.compression = 3, b.masks = {0x10000, 0xF0, 0xF};
       })},
      {"more colours than the depth allows",
       spoil([](BmpBuilder& b) { b.bitCount = 1, b.colorsUsed = 3, b.palette.assign(12, 0); })},
      {"palette beyond the end",
       spoil([](BmpBuilder& b) { b.bitCount = 8, b.colorsUsed = 200, b.pixels.clear(); })},
      {"pixel offset beyond the end", spoil([](BmpBuilder& b) { b.pixelOffsetOverride = 0x7FFFFFF0; })},
      {"pixel offset inside the header", spoil([](BmpBuilder& b) { b.pixelOffsetOverride = 20; })},
      {"header too small", spoil([](BmpBuilder& b) { b.headerSize = 20; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bmp;
    // Starts with a picture in the target, so that the Empty check proves the reader cleared it.
    ASSERT_TRUE(bmp.Create(4, 4, PixelFormat::Bits24));
    EXPECT_FALSE(ReadBmpBytes(c.bytes, bmp));
    EXPECT_TRUE(bmp.Empty());
  }
  Bitmap bmp;
  EXPECT_TRUE(ReadBmpBytes(good.Build(), bmp));  // the unspoilt file is fine
}

// Corrupted headers must never make the reader touch memory outside the file (run under the
// sanitizer build) or accept a picture whose pixels the file cannot hold.
TEST(BmpCodecTest, CorruptedHeadersAreEitherRefusedOrConsistent) {
  std::vector<std::vector<uint8_t>> seeds;
  for (PixelFormat format :
       {PixelFormat::Bits1, PixelFormat::Bits8, PixelFormat::Bits16, PixelFormat::Bits32}) {
    Bitmap bmp;
    ASSERT_TRUE(bmp.Create(6, 4, format));
    bmp.SetAlphaMeaningful(format == PixelFormat::Bits32);
    seeds.push_back(EncodeBmp(bmp));
  }
  uint32_t state = 12345;
  // The low 8 bits are dropped because they are the least random ones. The fixed start makes a
  // failing round repeatable.
  auto next = [&] { return state = state * 1103515245u + 12345u, state >> 8; };
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bytes = seeds[round % seeds.size()];
    for (int flips = 1 + next() % 3; flips > 0; --flips) {
      // Changes stay within the first 138 bytes, where the headers are, and within the file if it
      // is shorter.
      size_t at = next() % std::min<size_t>(bytes.size(), 14 + 108 + 16);
      bytes[at] = static_cast<uint8_t>(next());
    }
    // About one round in four also cuts the file; the new length is below the old one and may be
    // 0.
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    Bitmap bmp;
    if (ReadBmpBytes(bytes, bmp)) {
      ASSERT_GT(bmp.Width(), 0);
      ASSERT_GT(bmp.Height(), 0);
      // Every pixel takes at least one bit of the file.
      ASSERT_LE(uint64_t(bmp.Width()) * uint64_t(bmp.Height()), uint64_t(bytes.size()) * 8)
          << "round " << round;
    } else {
      ASSERT_TRUE(bmp.Empty()) << "round " << round;
    }
  }
}

TEST(BmpCodecTest, WritesAFileThatReadsBack) {
  Bitmap src;
  ASSERT_TRUE(src.Create(7, 5, PixelFormat::Bits24));
  FillPattern(src);
  std::filesystem::path path = std::filesystem::temp_directory_path() / "glimm_bmp_writer_test.bmp";
  ASSERT_TRUE(WriteBmpFile(path.u16string(), src));
  // Binary mode, since text mode would translate line-end bytes on Windows.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before removal, because Windows does not delete a file that is still open this way.
  in.close();
  std::filesystem::remove(path);
  Bitmap back;
  ASSERT_TRUE(ReadBmpBytes(bytes, back));
  ExpectSamePixels(src, back);
  EXPECT_FALSE(WriteBmpFile(path.u16string(), Bitmap()));
  EXPECT_FALSE(
      WriteBmpFile((std::filesystem::temp_directory_path() / "no_such_dir" / "x.bmp").u16string(), src));
}

}  // namespace
}  // namespace glimm
