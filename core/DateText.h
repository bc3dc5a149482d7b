#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A local wall-clock time to the second, as the game's date texts carry it.
using LocalDateTime = std::chrono::local_seconds;

// The one text form of dates in preferences and records: "MM/dd/yyyy HH:mm:ss" (24-hour, no
// locale), so a text written on one machine reads back the same on every other.
class DateText {
 public:
  static std::string Format(LocalDateTime time);
  // "MM/dd/yyyy".
  static std::string FormatShortDate(LocalDateTime time);
  // Reads what Format and FormatShortDate write (the date alone is midnight); empty for
  // anything else, impossible dates included.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  static LocalDateTime FromTm(const std::tm& local);
  static LocalDateTime FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                 int second = 0);
  // The device clock's local time (TZ), not the trusted server clock.
  static LocalDateTime DeviceNow();
};

}  // namespace qv
