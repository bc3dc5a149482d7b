/*
 * Keeps the countdown to the next refill of free league entries, as a span and as text. Start
 * first makes sure a season has begun, then runs a routine that reads the window length from the
 * configuration and calls Step once a second. Step works out the time left from the saved window
 * start and the server time, and asks for a new window when none is left. RestTimeText and
 * ParseRestTime turn a span into the shown text and back.
 */
#include "online/LeagueTimerMgr.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Format.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { LeagueTimerMgr::Singleton.Reset(); });

constexpr std::int64_t kDay = 24 * 60 * 60;

// Digits only, at most `most` of them; none for anything else.
std::optional<std::int64_t> Number(std::string_view text, std::size_t most) {
  if (text.empty() || text.size() > most) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void LeagueTimerMgr::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void LeagueTimerMgr::Start() {
  // The scene's start sequence reads the season's first day: a first visit starts a season here.
  if (UserMgr* owner = UserMgr::Singleton.Get(); owner && owner->_QVUserData._MyLeagueData._StartDate.empty())
    MyUtil::ResetMyLeagueData();
  StartRoutine("IE_Timer", IE_Timer());
}

void LeagueTimerMgr::OnDestroy() {
  // A newer clock may have taken the place already, and then it must stay.
  if (Singleton.Get() == this) Singleton.Reset();
}

bool LeagueTimerMgr::Step() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return true;
  // A length of zero or less would end each window as it opens and ask for a refill on every tick.
  if (resetHours_ < 1) {
    engine::Log::Error("LeagueTimerMgr: _LeagueFreeEnter_Reset_Time is " + std::to_string(resetHours_) +
                       "; the free-entry clock stops");
    return false;
  }
  MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  const auto restOf = [&]() -> std::optional<std::chrono::seconds> {
    const std::optional<LocalDateTime> start = DateText::Parse(league._FreeEnterStartTime);
    if (!start) return std::nullopt;
    // With a length of 12 hours, a start at 08:00 and the time 17:30, the rest is 2 hours 30
    // minutes. The start is read anew on each call, so the second call sees the new window.
    return *start + std::chrono::hours(resetHours_) - MyServerTime::_CurrentTime;
  };
  std::optional<std::chrono::seconds> rest = restOf();
  if (!rest)
    engine::Log::Warning("LeagueTimerMgr: the window start \"" + league._FreeEnterStartTime +
                         "\" does not read; a new window starts");
  if (!rest || *rest <= std::chrono::seconds(0)) {
    // However many windows went by, one refill; the new window's time is shown at once, so a
    // menu opened before the next tick does not read the old window's end.
    if (MyUtil::ResetLeagueFreeEnterStartTime()) owner->SaveUserData();
    rest = restOf();
  }
  _RestTime = rest.value_or(std::chrono::seconds(0));
  _CurrentRestTime = RestTimeText(_RestTime);
  return true;
}

engine::Routine LeagueTimerMgr::IE_Timer() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // A missing configuration gives 0, which makes Step log an error and stop the clock as soon as
  // there is a user.
  resetHours_ = config ? config->_LeagueFreeEnter_Reset_Time : 0;
  // With no start saved yet, a window is opened here, so that Step does not warn of a start it
  // cannot read.
  if (UserMgr* owner = UserMgr::Singleton.Get();
      owner && owner->_QVUserData._MyLeagueData._FreeEnterStartTime.empty())
    MyUtil::ResetLeagueFreeEnterStartTime();
  while (Step()) co_await engine::WaitSeconds(1.0f);
}

std::string LeagueTimerMgr::RestTimeText(std::chrono::seconds rest) {
  const std::int64_t total = std::max<std::int64_t>(rest.count(), 0);
  // 93784 seconds are one day and 7384 seconds, written 1.02:03:04; -5 becomes 00:00:00.
  const std::string clock = engine::Format::HoursMinutesSeconds(total % kDay);
  return total >= kDay ? std::to_string(total / kDay) + "." + clock : clock;
}

std::optional<std::chrono::seconds> LeagueTimerMgr::ParseRestTime(std::string_view text) {
  std::int64_t days = 0;
  if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    const std::optional<std::int64_t> d = Number(text.substr(0, dot), 6);
    if (!d) return std::nullopt;
    days = *d;
    text.remove_prefix(dot + 1);
  }
  // The length is tested first, so the fixed positions used below exist. 1.02:03:04 has lost its
  // day part by now and gives 86400 + 7384 = 93784 seconds.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto h = Number(text.substr(0, 2), 2), m = Number(text.substr(3, 2), 2),
             s = Number(text.substr(6, 2), 2);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return std::chrono::seconds(days * kDay + *h * 3600 + *m * 60 + *s);
}

}  // namespace qv
