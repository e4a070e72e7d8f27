#include "shell/run_mode.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(RunModeTest, FirstTwoCharactersInAnyCaseSelectTheMode) {
  struct Case {
    const char16_t* arg;
    RunMode mode;
  } cases[] = {
      {u"/s", RunMode::Screensaver}, {u"/S", RunMode::Screensaver}, {u"/scr", RunMode::Screensaver},
      {u"-s", RunMode::Screensaver}, {u"/c", RunMode::Settings},    {u"/c:1234", RunMode::Settings},
      {u"-C", RunMode::Settings},    {u"/f", RunMode::Settings},    {u"-f", RunMode::Settings},
      {u"x", RunMode::Settings},     {u"", RunMode::Settings},      {u"/", RunMode::Settings},
      {u"/p", RunMode::Preview},     {u"-P", RunMode::Preview},     {u"/a", RunMode::Idle},
      {u"-a", RunMode::Idle},        {u"/v", RunMode::Idle},        {u"-V", RunMode::Idle},
      {u"s", RunMode::Settings},     {u"//s", RunMode::Settings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.arg));
    EXPECT_EQ(ParseRunMode(c.arg), c.mode);
  }
}

TEST(RunModeTest, PreviewWindowFollowsTheSwitchInEitherForm) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    std::optional<uint64_t> window;
  } cases[] = {
      {u"/p", u"1234", 1234},
      {u"-P", u"1234", 1234},
      {u"/p:1234", u"", 1234},
      {u"/P:66", u"777", 66},  // the handle in the switch wins over a further argument
      {u"/p", u"18446744073709551615", UINT64_MAX},
      {u"/p", u"", std::nullopt},
      {u"/p:", u"1234", std::nullopt},
      {u"/p", u"0", std::nullopt},
      {u"/p", u"12a", std::nullopt},
      {u"/p", u"-5", std::nullopt},
      {u"/p", u"0x1F", std::nullopt},
      {u"/p", u"18446744073709551616", std::nullopt},
      {u"/p1234", u"", std::nullopt},
      {u"/s", u"1234", std::nullopt},
      {u"/c:1234", u"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.first) + " " + StringToUtf8(c.second));
    EXPECT_EQ(PreviewWindowArgument(c.first, c.second), c.window);
  }
}

}  // namespace
}  // namespace glimm
