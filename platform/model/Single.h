/// @file
/// Single-precision fields among stored extended values: narrowing a stored
/// value to the field that holds it, and registering such a field with a filer.
#pragma once

#include <string_view>

#include "platform/model/Export.h"
#include "platform/model/Filer.h"

/// The nearest single (round to nearest even), with infinities beyond its range
/// and a quiet NaN for any NaN: defined for every input, unlike a plain cast.
OGL_EXPORT float ToSingle(long double value);

/// Registers a single-precision field as a defined stored value. Reading puts
/// the value straight into the field (no validation, no notification); writing
/// widens the field exactly.
OGL_EXPORT void RegisterStoredSingle(TFiler& filer, std::string_view name, float& field);
