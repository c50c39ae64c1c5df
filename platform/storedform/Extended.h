// Extended-precision floats as descriptions keep them: the 10-byte x87 layout
// in binary form, the shortest decimal that reads back to the same value in text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/model/Single.h"

using TExtendedBytes = std::array<unsigned char, 10>;

// Little-endian 64-bit significand (explicit integer bit), then sign and 15-bit exponent.
TExtendedBytes EncodeExtended(long double value);
// Refuses the encodings no x87 operation produces (unnormals, pseudo-infinities and -NaNs).
// Every NaN becomes the one quiet NaN, both ways.
std::optional<long double> DecodeExtended(const TExtendedBytes& bytes);

// Shortest decimal that reads back as exactly `value`. It always holds a point
// or an exponent, so that it is never taken for an integer: "0.20000000298023223877",
// "1000.0", "1.5E-20", and "INF", "-INF", "NAN" for the values without digits.
std::string FloatToText(long double value);
// Reads what FloatToText writes, and any decimal with a point or exponent
// ("1.", "2e3"); out-of-range magnitudes become infinities or zeros.
std::optional<long double> TextToFloat(std::string_view text);
