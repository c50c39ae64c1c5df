// Narrowing stored extended values to the single-precision fields that hold them.
#pragma once

// The nearest single (round to nearest even), with infinities beyond its range
// and a quiet NaN for any NaN: defined for every input, unlike a plain cast.
float ToSingle(long double value);
