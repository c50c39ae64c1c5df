// Narrowing stored extended values to the single-precision fields that hold them.
#pragma once

#include "platform/model/Export.h"

// The nearest single (round to nearest even), with infinities beyond its range
// and a quiet NaN for any NaN: defined for every input, unlike a plain cast.
OGL_EXPORT float ToSingle(long double value);
