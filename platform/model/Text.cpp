/*
 * Compares text with only A to Z folded, independent of locale, so the bytes of other UTF-8
 * letters must match exactly, and formats integers.
 */
#include "platform/model/Text.h"

#include <algorithm>

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  // Equal sizes come first because std::equal takes no end for `b`.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool LessText(std::string_view a, std::string_view b) {
  // Bytes compare unsigned, as std::string orders them.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

std::string IntToStr(long long value) { return std::to_string(value); }
