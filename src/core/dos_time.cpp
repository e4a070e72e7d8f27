#include "core/dos_time.h"

namespace glimm {

int32_t PackDosDateTime(const LocalDateTime& t) {
  if (t.year < 1980 || t.year > 2107) return -1;
  const uint32_t date = (static_cast<uint32_t>(t.year - 1980) << 9) | (static_cast<uint32_t>(t.month) << 5) |
                        static_cast<uint32_t>(t.day);
  const uint32_t time = (static_cast<uint32_t>(t.hour) << 11) | (static_cast<uint32_t>(t.minute) << 5) |
                        static_cast<uint32_t>(t.second / 2);
  return static_cast<int32_t>((date << 16) | time);
}

std::optional<LocalDateTime> UnpackDosDateTime(int32_t packed) {
  if (packed == -1) return std::nullopt;
  const uint32_t bits = static_cast<uint32_t>(packed);
  LocalDateTime t;
  t.year = 1980 + static_cast<int>(bits >> 25);
  t.month = static_cast<int>((bits >> 21) & 15);
  t.day = static_cast<int>((bits >> 16) & 31);
  t.hour = static_cast<int>((bits >> 11) & 31);
  t.minute = static_cast<int>((bits >> 5) & 63);
  t.second = static_cast<int>(bits & 31) * 2;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

int64_t DosAgeOrder(const LocalDateTime& t) {
  if (t.year < 1980) return -1;
  if (t.year > 2107) return int64_t{1} << 32;
  return static_cast<int64_t>(static_cast<uint32_t>(PackDosDateTime(t)));
}

}  // namespace glimm
