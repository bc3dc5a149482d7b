#include "core/MyServerTime.h"

#include <chrono>

#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] {
  MyServerTime::Instance.Reset();
  MyServerTime::_CurrentTime = LocalDateTime{};
  MyServerTime::_EndTime = LocalDateTime{};
  MyServerTime::_DayOfTheWeek = 0;
});

LocalDateTime Midnight(LocalDateTime time) { return std::chrono::floor<std::chrono::days>(time); }

}  // namespace

void MyServerTime::RegisterTemplates() {
  engine::Resources::Register(std::string(kTemplatePath), [] {
    engine::GameObject& object = engine::GameObject::Create(std::string(kTemplatePath));
    object.AddComponent<MyServerTime>();
    return &object;
  });
}

LocalDateTime MyServerTime::TrustedLocalNow() { return DateText::FromTm(engine::NetworkClock::LocalNow()); }

void MyServerTime::Awake() {
  (void)kResetRegistered;
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  Refresh();
}

void MyServerTime::Start() {
  if (Instance.Get() != this) return;
  Refresh();
  StartRoutine("IE_Refresh", IE_Refresh());
}

void MyServerTime::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void MyServerTime::Refresh() {
  _CurrentTime = TrustedLocalNow();
  _CurrentTimeStr = DateText::Format(_CurrentTime);
}

engine::Routine MyServerTime::IE_Refresh() {
  while (true) {
    // Real seconds: a pause screen that holds the time scale near 0 must not stop the clock.
    co_await engine::WaitSecondsRealtime(1.0f);
    Refresh();
  }
}

void MyServerTime::CheckEndTime() {
  if (!UserMgr::Singleton) {
    engine::Log::Warning("MyServerTime.CheckEndTime: no record owner; no daily check");
    return;
  }
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  Refresh();
  const LocalDateTime today = Midnight(_CurrentTime);
  if (record._StartTime.empty()) record._StartTime = DateText::FormatShortDate(today);

  std::optional<LocalDateTime> start = DateText::Parse(record._StartTime);
  if (!start) {
    engine::Log::Error("MyServerTime: the start day \"" + record._StartTime +
                       "\" does not read; today is the start day");
    record._StartTime = DateText::FormatShortDate(today);
    start = today;
  } else if (Midnight(*start) > today) {
    // The device clock went back. Taking today as the start day would reset again each time
    // the clock goes forward, back and forward; the stored day stands until it has passed.
    engine::Log::Warning("MyServerTime: the start day " + record._StartTime + " lies ahead of the clock (" +
                         DateText::Format(_CurrentTime) + "); no daily reset until it has passed");
  }

  _EndTime = *start + std::chrono::days(1);
  _EndTimeStr = DateText::FormatShortDate(_EndTime);
  if (_EndTime - _CurrentTime > std::chrono::seconds(0)) return;

  // Today is stored before the reset saves, so a restart on the same day does not reset again.
  record._StartTime = DateText::Format(today);
  _EndTime = today + std::chrono::days(1);
  _EndTimeStr = DateText::FormatShortDate(_EndTime);
  UserMgr::Singleton->ResetDailyContents();
}

}  // namespace qv
