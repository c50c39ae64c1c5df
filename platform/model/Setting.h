/// @file
/// The write rule of published values: a setter stores a value only when it
/// differs from the field, and tells its listener only then.
#pragma once

#include <cmath>

///@{
/// The comparison of the write rule. Floats compare as singles; a NaN on either
/// side counts as equal, so a NaN is never stored, and +0.0 equals -0.0.
inline bool SameSetting(float stored, float value) {
  return stored == value || std::isnan(stored) || std::isnan(value);
}
template <class T>
bool SameSetting(const T& stored, const T& value) {
  return stored == value;
}
///@}

/// Stores `value` unless it equals the field; tells whether it stored.
template <class T>
bool StoreSetting(T& field, const T& value) {
  if (SameSetting(field, value)) return false;
  field = value;
  return true;
}
