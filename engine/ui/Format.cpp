/*
 * Turns numbers into display text without consulting the locale. The overloads for reals share
 * Number, which handles NaN, infinity and the sign and takes its digits from the helper Digits.
 * Rounding works on decimal digits, because a half the reader sees, such as the one in 0.35, is
 * often not exact in binary.
 */
#include "engine/ui/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The decimal digits of |value| at `significant` digits of precision, then rounded half away
// from zero to the given decimals, without the point: ("123", "45") for 123.449 with 2.
std::pair<std::string, std::string> Digits(double value, int decimals, int significant) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  value = std::fabs(value);
  char buffer[64];
  // Scientific form has one digit before the point, so significant - 1 places give the wanted
  // precision. At 7 digits 0.35f becomes 3.500000e-01, which drops the float's binary error.
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, significant - 1);
  std::string text(buffer, result.ptr);  // d.ddddde+XX
  std::size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') mantissa += text[i];
  std::string whole;
  std::string fraction;
  // The exponent places the point. Trailing zeros aside, digits 123449 with exponent 2 split into
  // 123 and 449, and digits 35 with exponent -2 give 0 and 035.
  if (exponent >= 0) {
    std::size_t n = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() < n) mantissa.resize(n, '0');
    whole = mantissa.substr(0, n);
    fraction = mantissa.substr(n);
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  }
  std::size_t d = static_cast<std::size_t>(decimals);
  // The digit after the last kept decimal must exist, as it decides the rounding.
  if (fraction.size() < d + 1) fraction.resize(d + 1, '0');
  bool roundUp = fraction[d] >= '5';
  std::string digits = whole + fraction.substr(0, d);
  if (roundUp) {
    // The carry runs left through nines. For 9.99 with one decimal, 99 turns to 00 and gains a
    // leading 1, and 100 is then split as 10 and 0.
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits = std::string(1, '1').append(digits);
    else ++digits[i - 1];
  }
  // Counted from the right, since a carry may have lengthened the whole part.
  std::size_t wholeLength = digits.size() - d;
  std::string w = digits.substr(0, wholeLength);
  while (w.size() > 1 && w[0] == '0') w.erase(0, 1);
  return {w, digits.substr(wholeLength)};
}

std::string Group(const std::string& whole) {
  std::string out;
  int n = static_cast<int>(whole.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes where the digits left are a multiple of three: in 1234567, before the 2 and the
    // 5. The test on i keeps 123 from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += whole[static_cast<std::size_t>(i)];
  }
  return out;
}

bool AllZero(const std::string& a, const std::string& b) {
  for (char c : a + b)
    if (c != '0') return false;
  return true;
}

std::string Number(double value, int decimals, bool grouped, int significant) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  auto [whole, fraction] = Digits(value, decimals, significant);
  // The sign depends on the rounded digits, so -0.4 with no decimals shows 0 and not -0.
  std::string out = value < 0 && !AllZero(whole, fraction) ? "-" : "";
  out += grouped ? Group(whole) : whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::string Two(std::int64_t v) { return Format::Digits(v, 2); }

constexpr int kDouble = 15;
constexpr int kFloat = 7;

}  // namespace

std::string Format::N0(std::int64_t value) {
  std::string whole = std::to_string(value);
  bool negative = value < 0;
  // The sign is cut from the text because negating the smallest int64 would overflow.
  if (negative) whole.erase(0, 1);
  std::string out = negative ? "-" : "";
  out.append(Group(whole));
  return out;
}

std::string Format::N0(double value) { return Number(value, 0, true, kDouble); }
std::string Format::N0(float value) { return Number(value, 0, true, kFloat); }

std::string Format::Grouped(double value, int decimals) { return Number(value, decimals, true, kDouble); }
std::string Format::Grouped(float value, int decimals) { return Number(value, decimals, true, kFloat); }

std::string Format::Fixed(double value, int decimals) { return Number(value, decimals, false, kDouble); }
std::string Format::Fixed(float value, int decimals) { return Number(value, decimals, false, kFloat); }

std::string Format::Digits(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  bool negative = value < 0;
  if (negative) digits.erase(0, 1);
  std::string out = negative ? "-" : "";
  // The width counts digits only, not the minus sign.
  if (static_cast<int>(digits.size()) < width)
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out.append(digits);
  return out;
}

std::string Format::MinutesSeconds(std::int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  return Two(totalSeconds / 60) + ":" + Two(totalSeconds % 60);
}

std::string Format::HoursMinutesSeconds(std::int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  // 3725 seconds is 1 hour, 62 whole minutes reduced to 2, and 5 seconds: 01:02:05.
  return Two(totalSeconds / 3600) + ":" + Two(totalSeconds / 60 % 60) + ":" + Two(totalSeconds % 60);
}

}  // namespace engine
