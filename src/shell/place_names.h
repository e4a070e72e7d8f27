#pragma once

// The place a photo was taken, offline: the nearest town or city of the place table (GeoNames
// cities of 15,000 people or more; Japanese names where the data has them) and its country.

#include "core/text.h"
#include "imgcont/photo_facts.h"

namespace glimm {

// Positions farther than this from every town in the table have no place.
inline constexpr double kPlaceReachKm = 50;

// "town, country" for the town nearest to the position, or empty when none lies within
// kPlaceReachKm.
String NearestPlaceName(const GeoPosition& position);

// The great-circle distance between two positions in kilometres (a sphere of the Earth's mean
// radius).
double DistanceKm(const GeoPosition& a, const GeoPosition& b);

}  // namespace glimm
