/*
 * Measures how long the present board has left and replaces it when its time is up. Start takes a
 * first measurement, then the routine calls Check every second; the result goes into _LateTime,
 * and _CheckReset is raised when a board is replaced.
 */
#include "stages/DeliveryTimerMgr.h"

#include <string>

#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "stages/MyDeliveryData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr int kHoursPerDay = 24;
constexpr float kTickSeconds = 1.0f;
}  // namespace

void DeliveryTimerMgr::Awake() { Singleton = this; }

void DeliveryTimerMgr::Start() {
  // The time left shows from the start; only the checks wait for their first second.
  if (const UserMgr* owner = UserMgr::Singleton.Get())
    if (std::optional<LocalDateTime> end =
            WindowEnd(owner->_QVUserData._MyDeliveryData._StartTime, ResetHours()))
      _LateTime = *end - MyServerTime::_CurrentTime;
  StartRoutine("ShowLateTime", ShowLateTime());
}

void DeliveryTimerMgr::OnDestroy() {
  // Leaves the reference alone if another instance has taken it over since.
  if (Singleton.Get() == this) Singleton.Reset();
}

int DeliveryTimerMgr::ResetHours() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const int hours = config != nullptr ? config->_Delivery_Reset_Time : 0;
  return hours >= 1 ? hours : kHoursPerDay;
}

std::optional<LocalDateTime> DeliveryTimerMgr::WindowEnd(std::string_view startTime, int resetHours) {
  const std::optional<LocalDateTime> start = DateText::Parse(startTime);
  if (!start) return std::nullopt;
  // A start at 10:00 with 6 hours ends at 16:00; with 0 hours, at 10:00 the next day.
  return *start + std::chrono::hours(resetHours >= 1 ? resetHours : kHoursPerDay);
}

engine::Routine DeliveryTimerMgr::ShowLateTime() {
  // Read once, so a changed configuration counts only when the routine starts again.
  const int hours = ResetHours();
  co_await engine::WaitSeconds(kTickSeconds);
  while (true) {
    Check(hours);
    co_await engine::WaitSeconds(kTickSeconds);
  }
}

void DeliveryTimerMgr::Check(int resetHours) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  MyDeliveryData& board = owner->_QVUserData._MyDeliveryData;
  std::optional<LocalDateTime> end = WindowEnd(board._StartTime, resetHours);
  if (end) {
    _LateTime = *end - MyServerTime::_CurrentTime;
    // One second left keeps the board; exactly zero already replaces it.
    if (_LateTime.count() > 0) return;
  } else {
    // An old or damaged record: a fresh board is better than a timer that never ends.
    engine::Log::Warning("DeliveryTimerMgr: the board's start time \"" + board._StartTime +
                         "\" does not read; a new board is drawn");
  }
  _CheckReset = true;
  MyUtil::ResetDeliveryList();
  owner->SaveUserData();
  // The earlier end belonged to the old board, so the time is measured again from the record's
  // start time.
  end = WindowEnd(board._StartTime, resetHours);
  _LateTime = end ? *end - MyServerTime::_CurrentTime : std::chrono::seconds{0};
}

}  // namespace qv
