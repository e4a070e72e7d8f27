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

int64_t DosAgeOrder(const LocalDateTime& t) {
  if (t.year < 1980) return -1;
  if (t.year > 2107) return int64_t{1} << 32;
  return static_cast<int64_t>(static_cast<uint32_t>(PackDosDateTime(t)));
}

}  // namespace glimm
