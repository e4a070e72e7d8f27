#include "shell/place_names.h"

#include <algorithm>
#include <cmath>

#include "shell/place_table_data.h"

namespace glimm {

namespace {

constexpr double kEarthRadiusKm = 6371.0088;
constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = kEarthRadiusKm * kPi / 180;

double Radians(double degrees) { return degrees * kPi / 180; }

GeoPosition PositionOf(const PlaceRow& row) {
  return GeoPosition{row.latitude / 100.0, row.longitude / 100.0};
}

// The rows whose longitude lies in [from, to] hundredths of a degree.
std::pair<const PlaceRow*, const PlaceRow*> RowsBetween(int from, int to) {
  const PlaceRow* begin = kPlaceRows;
  const PlaceRow* end = kPlaceRows + kPlaceRowCount;
  const PlaceRow* first = std::lower_bound(
      begin, end, from, [](const PlaceRow& row, int value) { return row.longitude < value; });
  const PlaceRow* last =
      std::upper_bound(first, end, to, [](int value, const PlaceRow& row) { return value < row.longitude; });
  return {first, last};
}

// The nearest row within reach among rows [first, last), or null.
const PlaceRow* NearestIn(std::pair<const PlaceRow*, const PlaceRow*> rows, const GeoPosition& at,
                          const PlaceRow* best, double* bestKm) {
  for (const PlaceRow* row = rows.first; row != rows.second; ++row) {
    if (std::abs(row->latitude / 100.0 - at.latitude) * kKmPerDegree > *bestKm) continue;
    const double km = DistanceKm(at, PositionOf(*row));
    if (km <= *bestKm) {
      *bestKm = km;
      best = row;
    }
  }
  return best;
}

}  // namespace

double DistanceKm(const GeoPosition& a, const GeoPosition& b) {
  // Haversine: sound for short distances, where the law of cosines loses its digits.
  const double dLat = Radians(b.latitude - a.latitude), dLon = Radians(b.longitude - a.longitude);
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(Radians(a.latitude)) *
                                                                 std::cos(Radians(b.latitude)) *
                                                                 std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

String NearestPlaceName(const GeoPosition& at) {
  if (!(std::abs(at.latitude) <= 90 && std::abs(at.longitude) <= 180)) return {};
  // Only towns within reach east and west of the position need a look: a band of longitude as wide
  // as the reach at the position's latitude, or at the latitude of the band's edge nearer the pole.
  const double edge = std::min(90.0, std::abs(at.latitude) + kPlaceReachKm / kKmPerDegree);
  const double cosEdge = std::cos(Radians(edge));
  const double halfWidth = cosEdge > 1e-6 ? kPlaceReachKm / (kKmPerDegree * cosEdge) : 360;
  double bestKm = kPlaceReachKm;
  const PlaceRow* best = nullptr;
  const int from = static_cast<int>(std::floor((at.longitude - halfWidth) * 100));
  const int to = static_cast<int>(std::ceil((at.longitude + halfWidth) * 100));
  if (halfWidth >= 180) {
    best = NearestIn(RowsBetween(-18000, 18000), at, best, &bestKm);
  } else {
    best = NearestIn(RowsBetween(from, to), at, best, &bestKm);
    // Across the 180th meridian.
    if (from < -18000) best = NearestIn(RowsBetween(from + 36000, 18000), at, best, &bestKm);
    if (to > 18000) best = NearestIn(RowsBetween(-18000, to - 36000), at, best, &bestKm);
  }
  if (!best) return {};
  const char* name = kPlaceNameChunks[best->chunk] + best->offset;
  const char* country = best->country < kPlaceCountryCount ? kPlaceCountries[best->country] : "";
  return Utf8ToString(name) + u", " + Utf8ToString(country);
}

}  // namespace glimm
