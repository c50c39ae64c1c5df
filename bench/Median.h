// The median the side-by-side benchmarks report (of per-pair ratios, of
// times): the middle value, the upper one of an even count; 0 for none.
#pragma once

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
