/*
 * Narrows extended values to single without an out-of-range cast, and connects single fields to a
 * filer.
 */
#include "platform/model/Single.h"

#include <cmath>
#include <limits>

float ToSingle(long double value) {
  constexpr long double kMax = std::numeric_limits<float>::max();
  // Half an ulp above the largest single: from here on rounding gives infinity.
  const long double kOverflow = kMax + std::ldexp(1.0L, 103);
  // NaN goes first: it fails both comparisons below.
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(value) >= kOverflow) return value < 0 ? -HUGE_VALF : HUGE_VALF;
  // These values still round down to the largest finite single.
  if (std::fabs(value) > kMax)
    return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

// The callbacks keep a reference, so `field` must outlive them.
void RegisterStoredSingle(TFiler& filer, std::string_view name, float& field) {
  filer.RegisterValue(
      name, [&field](TValueReader& reader) { field = ToSingle(reader.ReadFloat()); },
      [&field](TValueWriter& writer) { writer.WriteFloat(static_cast<long double>(field)); }, true);
}
