/*
 * Converts between local times and a fixed date text. Formatting splits a time into calendar
 * fields; Parse walks the text with one shared position, checks the ranges and rebuilds the time
 * through FromCivil, where FromTm and DeviceNow end as well. Only DeviceNow applies a time zone.
 */
#include "core/DateText.h"

#include <cstdio>

#include "engine/platform/DeviceClock.h"

namespace qv {
namespace {

struct Fields {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

Fields Split(LocalDateTime time) {
  using namespace std::chrono;
  // Rounding down keeps the time of day from going negative before 1970: one second before the
  // epoch is 23:59:59 on December 31, 1969.
  const local_days day = floor<days>(time);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> clock(time - day);
  return {static_cast<int>(ymd.year()),
          static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day()),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count())};
}

// Reads between minDigits and maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
  int digits = 0;
  value = 0;
  // A digit beyond maxDigits stays unread for the next check to refuse, as the "5" in
  // "01/02/20245".
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits >= minDigits;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string DateText::Format(LocalDateTime time) {
  const Fields f = Split(time);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", f.month, f.day, f.year, f.hour,
                f.minute, f.second);
  return buffer;
}

std::string DateText::FormatShortDate(LocalDateTime time) {
  const Fields f = Split(time);
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", f.month, f.day, f.year);
  return buffer;
}

std::optional<LocalDateTime> DateText::Parse(std::string_view text) {
  std::size_t pos = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // One-digit months and days are accepted too, so "3/5/2024" reads like "03/05/2024".
  if (!ReadNumber(text, pos, 1, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 1, 2, day) ||
      !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, 4, year))
    return std::nullopt;
  // Text ending after the year is a bare date; anything more must be a complete time, so even a
  // trailing blank fails.
  if (pos < text.size()) {
    if (!Expect(text, pos, ' ') || !ReadNumber(text, pos, 1, 2, hour) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, 2, minute) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, 2, second) || pos != text.size())
      return std::nullopt;
    // No lower bound is needed, since ReadNumber accepts no sign.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                           std::chrono::day(static_cast<unsigned>(day))};
  // Refuses month 13, day 0 or 02/30; 02/29 passes for 2024 but not for 2023.
  if (!ymd.ok()) return std::nullopt;
  return FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute, second);
}

LocalDateTime DateText::FromTm(const std::tm& local) {
  // A tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return FromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                   static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec);
}

// Makes no range check: hour 24 becomes midnight of the next day, which is why Parse checks first.
LocalDateTime DateText::FromCivil(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  const local_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
  return date + hours(hour) + minutes(minute) + seconds(second);
}

LocalDateTime DateText::DeviceNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(engine::DeviceClock::Now());
  std::tm local{};
  localtime_r(&now, &local);
  return FromTm(local);
}

}  // namespace qv
