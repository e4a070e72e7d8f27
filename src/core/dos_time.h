#pragma once

// File ages as packed DOS dates and times (two-second resolution, years 1980 to 2107), and an
// order key that also places the times the packed form cannot hold.

#include <cstdint>
#include <optional>

namespace glimm {

struct LocalDateTime {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The packed DOS date (high word) and time (low word), or -1 outside 1980 to 2107.
int32_t PackDosDateTime(const LocalDateTime& t);

// The time a packed DOS date and time holds; nothing for -1 and for fields out of range.
std::optional<LocalDateTime> UnpackDosDateTime(int32_t packed);

// Orders file ages by time: the packed DOS date and time read as an unsigned number, -1 for
// times before 1980 and 2^32 for times after 2107, so that those come before or after every
// time the packed form can hold.
int64_t DosAgeOrder(const LocalDateTime& t);

}  // namespace glimm
