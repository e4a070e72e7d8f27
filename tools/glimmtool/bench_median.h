#pragma once

// The figure the benchmarks report of a series of runs.

#include <algorithm>
#include <vector>

namespace glimm::tool {

// The middle value (the upper one of the two middle values of an even count); 0 for no values.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace glimm::tool
