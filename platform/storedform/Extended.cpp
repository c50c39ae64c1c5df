#include "platform/storedform/Extended.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

static_assert(std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little,
              "descriptions keep floats in the x87 extended layout of long double");

TExtendedBytes EncodeExtended(long double value) {
  // One NaN, as the text form has only one spelling for it.
  if (std::isnan(value)) value = std::numeric_limits<long double>::quiet_NaN();
  TExtendedBytes out{};
  std::memcpy(out.data(), &value, out.size());
  return out;
}

std::optional<long double> DecodeExtended(const TExtendedBytes& bytes) {
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes.data(), 8);
  const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFFu;
  const bool integer_bit = (significand >> 63) != 0;
  // Exponent 0 is zero or a denormal (integer bit clear); any other exponent needs the integer bit.
  if (exponent == 0 ? integer_bit : !integer_bit) return std::nullopt;
  long double value = 0;
  std::memcpy(&value, bytes.data(), bytes.size());
  if (std::isnan(value)) return std::numeric_limits<long double>::quiet_NaN();
  return value;
}

namespace {

// Lays out the digits of a scientific rendering "d.ddde+XX" in plain or exponent notation.
std::string Layout(bool negative, std::string_view digits, int exp10) {
  std::string out = negative ? "-" : "";
  if (exp10 >= -5 && exp10 < 15) {
    if (exp10 < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exp10 - 1), '0');
      out += digits;
    } else {
      const std::size_t int_len = static_cast<std::size_t>(exp10) + 1;
      if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, int_len);
        out += '.';
        out += digits.substr(int_len);
      }
    }
    return out;
  }
  out += digits[0];
  out += '.';
  out += digits.size() > 1 ? digits.substr(1) : std::string_view("0");
  out += exp10 < 0 ? "E-" : "E+";
  out += std::to_string(exp10 < 0 ? -exp10 : exp10);
  return out;
}

// Most decimals in descriptions have few digits ("45.0", "-12.5"): with at most
// 19 of them and a power of ten that extended precision holds exactly, one
// multiplication or division rounds correctly. nullopt for the others.
std::optional<long double> ShortDecimal(std::string_view text) {
  static constexpr int kExactPowers = 27;  // 5^27 < 2^64
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exp10 = 0;
  std::size_t i = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (digits == 0 && text[i] == '0') {
      if (point) --exp10;
      continue;
    }
    if (++digits > 19) return std::nullopt;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (point) --exp10;
  }
  if (i < text.size()) {
    int e = 0;
    const char* first = text.data() + i + 1 + (text[i + 1] == '+');
    const auto res = std::from_chars(first, text.data() + text.size(), e);
    if (res.ec != std::errc() || e > 1000 || e < -1000) return std::nullopt;
    exp10 += e;
  }
  if (mantissa == 0) return 0.0L;
  if (exp10 < -kExactPowers || exp10 > kExactPowers) return std::nullopt;
  long double power = 1;
  for (int k = 0; k < (exp10 < 0 ? -exp10 : exp10); ++k) power *= 10;  // exact: 10^k < 2^64 * 2^k
  const long double m = static_cast<long double>(mantissa);
  return exp10 < 0 ? m / power : m * power;
}

}  // namespace

std::string FloatToText(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exp10 = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exp10);
  return Layout(std::signbit(value), digits, exp10);
}

std::optional<long double> TextToFloat(std::string_view text) {
  if (text.size() > 400) return std::nullopt;  // no real value needs that many digits
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest == "INF" || rest == "inf") return negative ? -HUGE_VALL : HUGE_VALL;
  if (rest == "NAN" || rest == "nan") return std::numeric_limits<long double>::quiet_NaN();

  // Check the shape first: the C conversion below accepts more (hex, "infinity").
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return std::nullopt;
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    digits();
  }
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    ++i;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) ++i;
    if (!digits()) return std::nullopt;
  }
  if (i != rest.size()) return std::nullopt;

  if (const auto quick = ShortDecimal(rest)) return negative ? -*quick : *quick;
  // strtod-family conversion under the C locale: correctly rounded, with
  // gradual underflow and overflow to infinity where from_chars gives up.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string copy(rest);
  const long double magnitude = strtold_l(copy.c_str(), nullptr, c_locale);
  return negative ? -magnitude : magnitude;
}
