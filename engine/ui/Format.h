#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Numbers as the game's screens show them, the same on every machine whatever its locale.
// Reals are rounded the way the game's runtime formats them: first to their shown precision
// (15 significant digits for doubles, 7 for floats, so 0.35f reads as 0.35), then halves away
// from zero.
class Format {
 public:
  // "n0": thousands grouped with "," and no decimals (1234567 -> "1,234,567", -1234 -> "-1,234").
  static std::string N0(std::int64_t value);
  static std::string N0(int value) { return N0(static_cast<std::int64_t>(value)); }
  static std::string N0(double value);
  static std::string N0(float value);
  // "nX": grouped with "," and a fixed number of decimals ("n2": 1234.5 -> "1,234.50").
  static std::string Grouped(double value, int decimals);
  static std::string Grouped(float value, int decimals);
  static std::string Grouped(int value, int decimals) {
    return Grouped(static_cast<double>(value), decimals);
  }
  // Fixed decimals with "." and no grouping ("0.0": 2.25 -> "2.3", "F2": 1 -> "1.00").
  static std::string Fixed(double value, int decimals);
  static std::string Fixed(float value, int decimals);
  static std::string Fixed(int value, int decimals) { return Fixed(static_cast<double>(value), decimals); }
  // At least that many digits, zero-padded ("00": 7 -> "07", 123 -> "123", -7 -> "-07").
  static std::string Digits(std::int64_t value, int width);
  // "mm:ss" of whole seconds (125 -> "02:05"); minutes go past 99 as they are; below 0 is "00:00".
  static std::string MinutesSeconds(std::int64_t totalSeconds);
  // "hh:mm:ss" of whole seconds, hours as many digits as needed, at least two.
  static std::string HoursMinutesSeconds(std::int64_t totalSeconds);
};

}  // namespace engine
