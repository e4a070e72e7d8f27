#pragma once

// The place table's data (place_table_data.cpp, written by tools/place_table.py from the GeoNames
// cities data; see third_party/geonames/ORIGIN.md). Read through place_names.h.

#include <cstddef>
#include <cstdint>

namespace glimm {

struct PlaceRow {
  int16_t latitude;   // hundredths of a degree, north positive
  int16_t longitude;  // hundredths of a degree, east positive
  uint8_t country;    // index into kPlaceCountries
  uint8_t chunk;      // index into kPlaceNameChunks
  uint16_t offset;    // where the NUL-ended UTF-8 name starts in its chunk
};

// Country names (Japanese where the data has them), UTF-8.
extern const char* const kPlaceCountries[];
extern const size_t kPlaceCountryCount;
// The towns' and cities' names (Japanese where the data has them, else English), UTF-8, each
// ended by a NUL, in pieces small enough for every compiler's string literals.
extern const char* const kPlaceNameChunks[];
// By longitude, then latitude.
extern const PlaceRow kPlaceRows[];
extern const size_t kPlaceRowCount;

}  // namespace glimm
