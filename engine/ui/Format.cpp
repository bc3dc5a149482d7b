#include "engine/ui/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The decimal digits of |value| rounded half away from zero to the given decimals, without the
// point: ("123", "45") for 123.449 with 2 decimals. Works on the exact binary value.
std::pair<std::string, std::string> Digits(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  value = std::fabs(value);
  // Exact expansion of the double, then rounded by hand so ties go away from zero.
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 60);
  std::string text(buffer, result.ptr);
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(decimals) + 1), '0');
  bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
  std::string digits = whole + fraction.substr(0, static_cast<std::size_t>(decimals));
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) digits.insert(digits.begin(), '1');
    else ++digits[static_cast<std::size_t>(i)];
  }
  std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
  return {digits.substr(0, wholeLength), digits.substr(wholeLength)};
}

std::string Group(const std::string& whole) {
  std::string out;
  int n = static_cast<int>(whole.size());
  for (int i = 0; i < n; ++i) {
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

std::string Number(double value, int decimals, bool grouped) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  auto [whole, fraction] = Digits(value, decimals);
  std::string out = value < 0 && !AllZero(whole, fraction) ? "-" : "";
  out += grouped ? Group(whole) : whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::string Two(std::int64_t v) { return Format::Digits(v, 2); }

}  // namespace

std::string Format::N0(std::int64_t value) {
  std::string whole = std::to_string(value);
  bool negative = value < 0;
  if (negative) whole.erase(0, 1);
  return (negative ? "-" : "") + Group(whole);
}

std::string Format::N0(double value) { return Number(value, 0, true); }

std::string Format::Grouped(double value, int decimals) { return Number(value, decimals, true); }

std::string Format::Fixed(double value, int decimals) { return Number(value, decimals, false); }

std::string Format::Digits(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  bool negative = value < 0;
  if (negative) digits.erase(0, 1);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return (negative ? "-" : "") + digits;
}

std::string Format::MinutesSeconds(std::int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  return Two(totalSeconds / 60) + ":" + Two(totalSeconds % 60);
}

std::string Format::HoursMinutesSeconds(std::int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  return Two(totalSeconds / 3600) + ":" + Two(totalSeconds / 60 % 60) + ":" + Two(totalSeconds % 60);
}

}  // namespace engine
