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

}  // namespace
}  // namespace glimm
