/// @file
/// Small text helpers shared by the component model.
#pragma once

#include <string>
#include <string_view>

#include "platform/model/Export.h"

/// ASCII case-insensitive comparison, as identifiers and property names are matched.
OGL_EXPORT bool SameText(std::string_view a, std::string_view b);
/// The ASCII case-insensitive order: the byte order of both texts lower-cased.
OGL_EXPORT bool LessText(std::string_view a, std::string_view b);

/// Decimal text of a signed integer: minus sign when negative, no leading zeros, no grouping.
OGL_EXPORT std::string IntToStr(long long value);
