#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glimm {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

IniFile Parse(const std::string& text) { return IniFile::FromBytes(Bytes(text)); }

struct StringCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;  // read with the fallback "<default>"
};

const StringCase kStringCases[] = {
    {"plain", "[ImgSaver]\r\nFontName=Arial\r\n", "ImgSaver", "FontName", "Arial"},
    {"section in other case", "[imgsaver]\r\nFontName=Arial\r\n", "ImgSaver", "FontName", "Arial"},
    {"key in other case", "[ImgSaver]\r\nFONTNAME=Arial\r\n", "ImgSaver", "FontName", "Arial"},
    {"full-width letters fold", "[ＩｍｇＳａｖｅｒ]\r\nk=v\r\n", "ｉｍｇｓａｖｅｒ", "K", "v"},
    {"blanks around key and value", "[S]\r\n   key \t =   value with inner  blanks   \r\n", "S", "key",
     "value with inner  blanks"},
    {"blanks inside brackets", "[  S  ]\nk=v\n", "S", "k", "v"},
    {"present empty value", "[S]\r\nk=\r\n", "S", "k", ""},
    {"missing key", "[S]\r\nother=1\r\n", "S", "k", "<default>"},
    {"missing section", "[T]\r\nk=1\r\n", "S", "k", "<default>"},
    {"only the first equals sign splits", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
    {"quotes are kept", "[S]\r\nk=\"q\"\r\n", "S", "k", "\"q\""},
    {"repeated section ignored", "[S]\r\nk=first\r\n[T]\r\nx=1\r\n[s]\r\nk=second\r\nnew=1\r\n", "S", "k",
     "first"},
    {"lines of a repeated section lost", "[S]\r\nk=1\r\n[S]\r\nonlyhere=2\r\n", "S", "onlyhere", "<default>"},
    {"repeated key: the first counts", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
    {"comment is no key", "[S]\r\n;k=1\r\n", "S", ";k", "<default>"},
    {"line without equals is no key", "[S]\r\nk\r\n", "S", "k", "<default>"},
    {"line before any section belongs nowhere", "k=1\r\n[S]\r\n", "S", "k", "<default>"},
    {"unclosed bracket is a plain line", "[S]\r\n[T\r\nk=1\r\n", "S", "k", "1"},
    {"LF and CR line ends", "[S]\nk=1\rj=2\n", "S", "j", "2"},
    {"no line end at the end", "[S]\r\nk=last", "S", "k", "last"},
};

TEST(IniFileTest, ReadsStringsWithTheFileRules) {
  for (const StringCase& c : kStringCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringToUtf8(Parse(c.file).ReadString(S(c.section), S(c.key), u"<default>")), c.expected);
  }
}

struct IntegerCase {
  const char* value;  // nullptr: no key at all
  int32_t expected;   // read with the fallback 77
};

const IntegerCase kIntegerCases[] = {
    {"12", 12},
    {"-3", -3},
    {"+4", 4},
    {"0", 0},
    {"007", 7},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$FF", 255},
    {"$ff", 255},
    {"-$10", -16},
    {"$FFFFFFFF", -1},
    {"0x80000000", INT32_MIN},
    {"$100000000", 77},
    {"2147483647", INT32_MAX},
    {"2147483648", 77},
    {"-2147483648", INT32_MIN},
    {"-2147483649", 77},
    {"99999999999999999999", 77},
    {"", 77},
    {"12a", 77},
    {"1 2", 77},
    {"1.5", 77},
    {"0x", 77},
    {"$", 77},
    {"-", 77},
    {"$G", 77},
    {"ten", 77},
    {nullptr, 77},
};

TEST(IniFileTest, ReadsIntegersInDecimalOrHexElseTheDefault) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    const std::string file = std::string("[S]\r\n") + (c.value ? std::string("k=") + c.value + "\r\n" : "");
    EXPECT_EQ(Parse(file).ReadInteger(u"S", u"k", 77), c.expected);
  }
}

TEST(IniFileTest, ReadsFlagsAsNonZero) {
  const IniFile ini = Parse("[S]\r\non=7\r\noff=0\r\nneg=-1\r\nbad=yes\r\n");
  EXPECT_TRUE(ini.ReadBool(u"S", u"on", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"off", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"neg", false));
  EXPECT_TRUE(ini.ReadBool(u"S", u"bad", true));
  EXPECT_FALSE(ini.ReadBool(u"S", u"bad", false));
  EXPECT_TRUE(ini.ReadBool(u"S", u"missing", true));
}

struct RewriteCase {
  const char* name;
  const char* file;
  void (*change)(IniFile&);
  const char* expected;
};

const RewriteCase kRewriteCases[] = {
    {"untouched file loses comments, blanks and repeated sections",
     "; top\r\n\r\n[A]\r\n  x = 1  \r\n; note\r\nfree text\r\n\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n",
     [](IniFile&) {}, "[A]\r\nx = 1\r\nfree text\r\n\r\n[B]\r\ny=2\r\n\r\n"},
    {"a changed key keeps its place", "[A]\r\nx=1\r\ny=2\r\nz=3\r\n",
     [](IniFile& ini) { ini.WriteInteger(u"A", u"y", 20); }, "[A]\r\nx=1\r\ny=20\r\nz=3\r\n\r\n"},
    {"a key found in another case is replaced", "[a]\r\nKEY=1\r\n",
     [](IniFile& ini) { ini.WriteString(u"A", u"key", u"v"); }, "[a]\r\nkey=v\r\n\r\n"},
    {"a new key goes to the end of its section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
     [](IniFile& ini) { ini.WriteInteger(u"A", u"n", -5); }, "[A]\r\nx=1\r\nn=-5\r\n\r\n[B]\r\ny=2\r\n\r\n"},
    {"a new section goes to the end of the file", "[A]\r\nx=1\r\n",
     [](IniFile& ini) {
       ini.WriteBool(u"C", u"f", true);
       ini.WriteBool(u"C", u"g", false);
     },
     "[A]\r\nx=1\r\n\r\n[C]\r\nf=1\r\ng=0\r\n\r\n"},
    {"a write to a repeated section goes to the first", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n",
     [](IniFile& ini) { ini.WriteInteger(u"a", u"y", 3); }, "[A]\r\nx=1\r\ny=3\r\n\r\n"},
    {"an empty file gets the written section", "", [](IniFile& ini) { ini.WriteString(u"S", u"k", u""); },
     "[S]\r\nk=\r\n\r\n"},
    {"a line break in a value cannot start a new line", "",
     [](IniFile& ini) { ini.WriteString(u"S", u"k", u"a\r\n[T]\nb"); }, "[S]\r\nk=a  [T] b\r\n\r\n"},
};

TEST(IniFileTest, RewritesTheWholeFileKeepingUntouchedLinesInOrder) {
  for (const RewriteCase& c : kRewriteCases) {
    SCOPED_TRACE(c.name);
    IniFile ini = Parse(c.file);
    c.change(ini);
    EXPECT_EQ(Text(ini.ToBytes()), c.expected);
  }
}

TEST(IniFileTest, WrittenValuesReadBack) {
  IniFile ini;
  ini.WriteInteger(u"S", u"n", INT32_MIN);
  ini.WriteString(u"S", u"s", u"C:\\ピクチャ\\a b");
  ini.WriteBool(u"S", u"f", true);
  const IniFile again = IniFile::FromBytes(ini.ToBytes());
  EXPECT_EQ(again.ReadInteger(u"S", u"n", 0), INT32_MIN);
  EXPECT_EQ(again.ReadString(u"S", u"s", u""), u"C:\\ピクチャ\\a b");
  EXPECT_TRUE(again.ReadBool(u"S", u"f", false));
}

}  // namespace
}  // namespace glimm
