/*
 * Supplies a UTC time that, once a server time is known, no longer follows the device clock, and
 * parses the HTTP dates that can feed it. UtcNow picks from one shared State in order: a time
 * fixed by Set, then the server time plus the steady time elapsed since it arrived, then the
 * system clock. OnServerDate replaces the server time at each call. ParseHttpDate touches no
 * state; its caller has to pass the result on.
 */
#include "engine/platform/NetworkClock.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"

namespace engine {
namespace {

struct State {
  std::optional<NetworkClock::TimePoint> fixed;
  std::optional<NetworkClock::TimePoint> serverTime;
  // Means something only together with serverTime; OnServerDate sets both.
  std::chrono::steady_clock::time_point receivedAt;
  bool fallbackLogged = false;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { NetworkClock::Reset(); });

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A tiny cursor over the header text.
struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  // Moves on only when the word matches, so Month can try one name after another from the same
  // place.
  bool Literal(std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
  }
  // Reads exactly the given number of characters; with a leading space allowed, " 6" gives 6. On
  // failure the position may have moved, which is why each date form starts with a new Reader.
  bool Number(int digits, int& out, bool allowLeadingSpace = false) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
      if (pos >= text.size()) return false;
      char c = text[pos++];
      if (c == ' ' && allowLeadingSpace && i == 0) continue;
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    return true;
  }
  bool Month(int& out) {
    for (int i = 0; i < 12; ++i) {
      if (Literal(kMonths[static_cast<std::size_t>(i)])) {
        out = i;
        return true;
      }
    }
    return false;
  }
  // The name is not compared with the date. Three letters or more fit both "Sun" and "Sunday", and
  // the separators that follow tell the forms apart.
  bool SkipWeekday() {
    std::size_t start = pos;
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos - start >= 3;
  }
  bool Time(std::tm& tm) {
    return Number(2, tm.tm_hour) && Literal(":") && Number(2, tm.tm_min) && Literal(":") &&
           Number(2, tm.tm_sec);
  }
  bool AtEnd() const { return pos == text.size(); }
};

}  // namespace

NetworkClock::TimePoint NetworkClock::UtcNow() {
  State& s = S();
  if (s.fixed) return *s.fixed;
  if (s.serverTime) {
    auto elapsed = std::chrono::steady_clock::now() - s.receivedAt;
    // The two clocks may count in different units, hence the cast. A server time of 12:00:00 read
    // 90 seconds after it arrived gives 12:01:30.
    return *s.serverTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
  }
  if (!s.fallbackLogged) {
    s.fallbackLogged = true;
    Log::Info("NetworkClock: no server time yet; using the system clock");
  }
  return std::chrono::system_clock::now();
}

std::tm NetworkClock::ToLocal(TimePoint time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

bool NetworkClock::HasServerTime() { return S().serverTime.has_value(); }

void NetworkClock::OnServerDate(TimePoint serverTime) {
  S().serverTime = serverTime;
  S().receivedAt = std::chrono::steady_clock::now();
}

void NetworkClock::Set(TimePoint utc) { S().fixed = utc; }

void NetworkClock::Reset() { S() = State{}; }

std::optional<NetworkClock::TimePoint> NetworkClock::ParseHttpDate(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  std::tm tm{};
  int year = 0;
  bool ok = false;
  {
    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
    Reader r{text};
    ok = r.SkipWeekday() && r.Literal(", ") && r.Number(2, tm.tm_mday) && r.Literal(" ") &&
         r.Month(tm.tm_mon) && r.Literal(" ") && r.Number(4, year) && r.Literal(" ") && r.Time(tm) &&
         r.Literal(" GMT") && r.AtEnd();
  }
  if (!ok) {
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years below 70 are 20xx.
    Reader r{text};
    // The failed attempt may have filled some fields already.
    tm = std::tm{};
    ok = r.SkipWeekday() && r.Literal(", ") && r.Number(2, tm.tm_mday) && r.Literal("-") &&
         r.Month(tm.tm_mon) && r.Literal("-") && r.Number(2, year) && r.Literal(" ") && r.Time(tm) &&
         r.Literal(" GMT") && r.AtEnd();
    // 94 becomes 1994 and 26 becomes 2026.
    if (ok) year += year < 70 ? 2000 : 1900;
  }
  if (!ok) {
    // asctime: "Sun Nov  6 08:49:37 1994"
    Reader r{text};
    tm = std::tm{};
    ok = r.SkipWeekday() && r.Literal(" ") && r.Month(tm.tm_mon) && r.Literal(" ") &&
         r.Number(2, tm.tm_mday, true) && r.Literal(" ") && r.Time(tm) && r.Literal(" ") &&
         r.Number(4, year) && r.AtEnd();
  }
  // Number accepts no sign, so hours, minutes and seconds need no lower bound. Second 60 is a leap
  // second, which timegm carries into the next minute.
  if (!ok || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
    return std::nullopt;
  tm.tm_year = year - 1900;
  std::time_t seconds = timegm(&tm);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  // The clock counts nanoseconds in 64 bits (years 1678 to 2262); a date near or past either
  // end would overflow the arithmetic done on "now" (the time since the reply, a day ahead).
  using Seconds = std::chrono::seconds;
  constexpr auto kMargin = std::chrono::duration_cast<Seconds>(std::chrono::days(366)).count();
  constexpr auto kLatest = std::chrono::duration_cast<Seconds>(TimePoint::duration::max()).count() - kMargin;
  constexpr auto kEarliest =
      std::chrono::duration_cast<Seconds>(TimePoint::duration::min()).count() + kMargin;
  // Compared in whole seconds, before from_time_t scales the value to the clock's finer unit,
  // where an extreme date would overflow.
  if (seconds > kLatest || seconds < kEarliest) return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace engine
