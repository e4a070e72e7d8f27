#include "shell/run_mode.h"

#include <limits>

namespace glimm {

RunMode ParseRunMode(StringView firstArgument) {
  String head = AsciiLower(firstArgument.substr(0, 2));
  if (head == u"/p" || head == u"-p") return RunMode::Preview;
  if (head == u"/s" || head == u"-s") return RunMode::Screensaver;
  if (head == u"/a" || head == u"-a" || head == u"/v" || head == u"-v") return RunMode::Idle;
  return RunMode::Settings;  // "/c", "-c", "/f", "-f" and anything else
}

namespace {

std::optional<uint64_t> DecimalHandle(StringView text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - u'0');
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint64_t> PreviewWindowArgument(StringView firstArgument, StringView secondArgument) {
  if (ParseRunMode(firstArgument) != RunMode::Preview) return std::nullopt;
  const StringView rest = firstArgument.substr(2);
  if (rest.empty()) return DecimalHandle(secondArgument);
  if (rest.front() != u':') return std::nullopt;
  return DecimalHandle(rest.substr(1));
}

}  // namespace glimm
