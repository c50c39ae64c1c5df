// The little UTF-8 handling that strings in descriptions need.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Decodes the code point at text[pos] and advances pos; nullopt (pos unchanged)
// for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);  // cp must be a scalar value
bool IsValidUtf8(std::string_view text);
inline bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }
