/*
 * Checks the packing of a local time into the 32-bit DOS form and the sort key DosAgeOrder, which
 * must also order times that the packed form cannot hold.
 */
#include "core/dos_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace glimm {
namespace {

// 2024-05-01 gives 44 << 9 | 5 << 5 | 1 = 0x58A1, and 13:45:07 gives 13 << 11 | 45 << 5 | 3 =
// 0x6DA3, as seconds count in twos.
TEST(PackDosDateTime, PacksTheDosRangeAndRefusesTheRest) {
  struct Case {
    LocalDateTime time;
    uint32_t packed;  // as the file system writes it; 0xFFFFFFFF for "cannot be held"
  } cases[] = {
      {{1979, 12, 31, 23, 59, 59}, 0xFFFFFFFFu}, {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
      {{2024, 5, 1, 13, 45, 7}, 0x58A16DA3u},    {{2043, 12, 31, 23, 59, 58}, 0x7F9FBF7Du},
      {{2044, 1, 1, 0, 0, 0}, 0x80210000u},      {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du},
      {{2108, 1, 1, 0, 0, 0}, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.year);
    EXPECT_EQ(static_cast<uint32_t>(PackDosDateTime(c.time)), c.packed);
  }
}

TEST(DosAgeOrder, FollowsTimeAcrossTheWholeRangeAndBeyond) {
  const std::vector<LocalDateTime> times{
      {1901, 1, 1, 0, 0, 0},      {1979, 12, 31, 23, 59, 59}, {1980, 1, 1, 0, 0, 0}, {1980, 1, 1, 0, 0, 2},
      {2000, 2, 29, 12, 0, 0},    {2043, 12, 31, 23, 59, 58}, {2044, 1, 1, 0, 0, 0}, {2080, 7, 4, 8, 30, 0},
      {2107, 12, 31, 23, 59, 58}, {2108, 1, 1, 0, 0, 0},
  };
  // Neighbours may tie here; the strict checks below cover the borders, including 2044, where the
  // packed value's top bit becomes set.
  for (size_t i = 1; i < times.size(); ++i) {
    SCOPED_TRACE(times[i].year);
    EXPECT_LE(DosAgeOrder(times[i - 1]), DosAgeOrder(times[i]));
  }
  EXPECT_LT(DosAgeOrder(times[1]), DosAgeOrder(times[2])) << "before 1980 comes first";
  EXPECT_LT(DosAgeOrder(times[5]), DosAgeOrder(times[6])) << "2044 comes after 2043";
  EXPECT_LT(DosAgeOrder(times[8]), DosAgeOrder(times[9])) << "after 2107 comes last";
  EXPECT_EQ(DosAgeOrder(times[3]), 0x00210001);
}

}  // namespace
}  // namespace glimm
