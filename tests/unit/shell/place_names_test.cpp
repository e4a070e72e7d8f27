#include "shell/place_names.h"

#include <gtest/gtest.h>

#include "shell/place_table_data.h"

namespace glimm {
namespace {

TEST(NearestPlaceName, TheNearestTownAndItsCountryWithinReach) {
  const struct {
    GeoPosition at;
    const char* place;
  } cases[] = {
      {{35.0116, 135.7681}, "京都市, 日本"},               // Kyoto, in Japanese
      {{48.8566, 2.3522}, "パリ, フランス共和国"},         // Paris
      {{-33.8688, 151.2093}, "シドニー, オーストラリア"},  // south and east
      {{40.7128, -74.0060}, "ニューヨーク, アメリカ"},     // west
      {{0, -140}, ""},                                     // the Pacific: nothing within 50 km
      {{90, 0}, ""},                                       // the pole: every longitude looked at
      {{-16.43, 179.6}, "Labasa, フィジー"},               // near the 180th meridian; English name only
      {{91, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(StringToUtf8(NearestPlaceName(c.at)), c.place);
  }
}

TEST(NearestPlaceName, APlaceExactlyWhereATownLiesWithinFiftyKilometres) {
  // Southward from a town in steps of a kilometre: a place is named exactly while some town of the
  // table (looked for among all of them) lies within the reach, and it is the nearest one.
  const PlaceRow& row = kPlaceRows[kPlaceRowCount / 2];
  int named = 0, unnamed = 0;
  for (double km = 0; km < 150; km += 1) {
    const GeoPosition at{row.latitude / 100.0 - km / 111.2, row.longitude / 100.0};
    double nearestKm = 1e9;
    const PlaceRow* nearest = nullptr;
    for (size_t i = 0; i < kPlaceRowCount; ++i) {
      const double d =
          DistanceKm(at, GeoPosition{kPlaceRows[i].latitude / 100.0, kPlaceRows[i].longitude / 100.0});
      if (d < nearestKm) nearestKm = d, nearest = &kPlaceRows[i];
    }
    SCOPED_TRACE(km);
    const String place = NearestPlaceName(at);
    EXPECT_EQ(!place.empty(), nearestKm <= kPlaceReachKm) << nearestKm;
    if (place.empty()) {
      ++unnamed;
      continue;
    }
    ++named;
    EXPECT_EQ(StringToUtf8(place).rfind(kPlaceNameChunks[nearest->chunk] + nearest->offset, 0), 0u);
  }
  EXPECT_GT(named, 0);
  EXPECT_GT(unnamed, 0);
}

TEST(DistanceKm, KnownDistances) {
  EXPECT_NEAR(DistanceKm({35.0116, 135.7681}, {35.6762, 139.6503}), 360, 2);  // Kyoto to Tokyo
  EXPECT_NEAR(DistanceKm({0, 179.5}, {0, -179.5}), 111.2, 0.2);               // across the meridian
  EXPECT_NEAR(DistanceKm({10, 10}, {10, 10}), 0, 1e-9);
}

}  // namespace
}  // namespace glimm
