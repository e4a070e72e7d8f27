// glimmtool bench place [--count N]: the place lookup of the information line, timed for N
// positions spread evenly over the globe (random, seeded) and for a few worst cases (the poles,
// where every longitude is near, and the 180th meridian). Prints the median and the slowest
// lookup in microseconds and how many positions found a place.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_registry.h"
#include "shell/place_names.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

int RunBenchPlace(const Args& args) {
  const int count = std::max(1, std::atoi(Option(args, "--count", "20000").c_str()));
  std::mt19937 random(1);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<GeoPosition> positions = {{90, 0}, {-90, 0}, {89.9, 10}, {0, 180}, {0, -180}, {-16.4, 179.9}};
  while (static_cast<int>(positions.size()) < count) {
    // Even over the sphere: the sine of the latitude is uniform.
    const double latitude = std::asin(2 * unit(random) - 1) * 180 / 3.14159265358979323846;
    positions.push_back(GeoPosition{latitude, 360 * unit(random) - 180});
  }
  std::vector<double> us;
  us.reserve(positions.size());
  int found = 0;
  for (const GeoPosition& at : positions) {
    const auto start = Clock::now();
    const String place = NearestPlaceName(at);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    found += !place.empty();
  }
  const double worst = *std::max_element(us.begin(), us.end());
  std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
  char line[200];
  std::snprintf(line, sizeof line, "place lookups: %zu (%d with a place) median us: %.2f slowest us: %.2f\n",
                positions.size(), found, us[us.size() / 2], worst);
  Print(line);
  return 0;
}

const BenchRegistration reg{"place", "[--count N]", RunBenchPlace};

}  // namespace

}  // namespace glimm::tool
