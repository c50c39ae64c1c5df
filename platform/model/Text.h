// Small text helpers shared by the component model.
#pragma once

#include <string>
#include <string_view>

// ASCII case-insensitive comparison, as identifiers and property names are matched.
bool SameText(std::string_view a, std::string_view b);
// The ASCII case-insensitive order: the byte order of both texts lower-cased.
bool LessText(std::string_view a, std::string_view b);

// Decimal text of a signed integer: minus sign when negative, no leading zeros, no grouping.
std::string IntToStr(long long value);
