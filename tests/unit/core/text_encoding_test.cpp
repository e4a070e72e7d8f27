#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glimm {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(TextEncodingTest, DecodesByTheByteOrderMark) {
  const struct {
    const char* name;
    std::string bytes;
    const char16_t* text;
    TextEncoding encoding;
  } cases[] = {
      {"no mark", "a=1", u"a=1", TextEncoding::Ansi},
      {"empty", "", u"", TextEncoding::Ansi},
      {"UTF-8 mark", "\xEF\xBB\xBF\xEF\xBC\xAD\xEF\xBC\xB3", u"ＭＳ", TextEncoding::Utf8Bom},
      {"UTF-16 LE mark",
       std::string("\xFF\xFE"
                   "a\0\x34\x30",
                   6),
       u"a\u3034", TextEncoding::Utf16LeBom},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0a\x30\x34", 6), u"a\u3034", TextEncoding::Utf16BeBom},
      {"UTF-16 odd last byte dropped",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       u"a", TextEncoding::Utf16LeBom},
      {"partial UTF-8 mark is text", "\xEF\xBB", u"\uFFFD\uFFFD", TextEncoding::Ansi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = DecodeText(Bytes(c.bytes));
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, c.encoding);
  }
}

TEST(TextEncodingTest, EveryEncodingReadsBackUnchanged) {
  const String texts[] = {u"", u"[ImgSaver]\r\nFontName=ＭＳ ゴシック\r\n", u"C:\\写真\\\U0001F600.jpg",
                          u"Caf\u00E9"};
  const TextEncoding encodings[] = {TextEncoding::Ansi, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                    TextEncoding::Utf16BeBom};
  for (TextEncoding encoding : encodings) {
    for (const String& text : texts) {
      SCOPED_TRACE(StringToUtf8(text) + " in encoding " + std::to_string(static_cast<int>(encoding)));
      const DecodedText decoded = DecodeText(EncodeText(text, encoding));
      EXPECT_EQ(decoded.text, text);
      if (!text.empty() || encoding != TextEncoding::Ansi) {
        EXPECT_EQ(decoded.encoding, encoding);
      }
    }
  }
}

// Texts that no UTF-8 form keeps (an unpaired surrogate, which Windows file names may hold) or
// that a reader could take for a byte-order mark (a leading U+FEFF) still read back whole, in
// whatever encoding the writer had to choose.
TEST(TextEncodingTest, TextsThatUtf8CannotCarryReadBackUnchanged) {
  const String texts[] = {String(u"C:\\a") + char16_t(0xDE00) + u".jpg", String(1, char16_t(0xD83D)),
                          String(u"x") + char16_t(0xD83D) + u"\U0001F600", u"\uFEFFC:\\a.jpg\r\n"};
  const TextEncoding encodings[] = {TextEncoding::Ansi, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                    TextEncoding::Utf16BeBom};
  for (TextEncoding encoding : encodings) {
    for (const String& text : texts) {
      SCOPED_TRACE("text " + std::to_string(&text - texts) + " in encoding " +
                   std::to_string(static_cast<int>(encoding)));
      EXPECT_EQ(DecodeText(EncodeText(text, encoding)).text, text);
    }
  }
}

class NarrowCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting(28591); }
  void TearDown() override { SetAnsiCodePageForTesting(0); }
};

// A text the code page cannot hold switches to UTF-8 with a mark instead of losing characters.
TEST_F(NarrowCodePageTest, AnsiFallsBackToUtf8OnlyWhenTheTextDoesNotFit) {
  const struct {
    const char* name;
    String text;
    std::string bytes;
  } cases[] = {
      {"ASCII", u"jikan=5\r\n", "jikan=5\r\n"},
      {"Latin-1 letter", u"Caf\u00E9", "Caf\xE9"},
      {"Japanese font name", u"ＭＳ ゴシック",
       "\xEF\xBB\xBF\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"},
      {"emoji", u"\U0001F600", "\xEF\xBB\xBF\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = EncodeText(c.text, TextEncoding::Ansi);
    EXPECT_EQ(Text(bytes), c.bytes);
    EXPECT_EQ(DecodeText(bytes).text, c.text);
  }
}

TEST_F(NarrowCodePageTest, AnAnsiFileOfAnotherProgramReadsInTheCodePage) {
  const DecodedText decoded = DecodeText(Bytes("FontName=Caf\xE9"));
  EXPECT_EQ(decoded.text, u"FontName=Caf\u00E9");
  EXPECT_EQ(decoded.encoding, TextEncoding::Ansi);
}

}  // namespace
}  // namespace glimm
