/*
 * Keeps the secret shop's window running: once a second it works out the time left from the saved
 * start text, the configured hours and the server time, and restocks and saves when none is left.
 * SecretShopUI reads _RestTime from here to show the countdown and to close itself.
 */
#include "shops/SecretShopTimer.h"

#include <optional>
#include <string>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { SecretShopTimer::Singleton.Reset(); });
}  // namespace

void SecretShopTimer::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void SecretShopTimer::Start() {
  // The length is read once: a window keeps the length it started with.
  const Config_DbRow* config = MyUtil::GetConfigDB();
  resetHours_ = config != nullptr ? config->_SecretShop_Reset_Time : 0;
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner != nullptr && owner->_QVUserData._SecretShopData._StartTime.empty())
    MyUtil::ResetSecretShopStartTime();
  StartRoutine("IE_Timer", IE_Timer());
}

void SecretShopTimer::OnDestroy() {
  if (Singleton.Get() == this) Singleton.Reset();
}

bool SecretShopTimer::Step() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // Without a user the clock keeps running and tries again a second later.
  if (owner == nullptr) return true;
  if (resetHours_ < 1) {
    engine::Log::Error("SecretShopTimer: _SecretShop_Reset_Time is " + std::to_string(resetHours_) +
                       "; the secret shop's clock stops");
    return false;
  }
  MySecretShopData& shop = owner->_QVUserData._SecretShopData;
  const std::optional<LocalDateTime> start = DateText::Parse(shop._StartTime);
  if (start) {
    // A start of 10:00:00 with 3 hours, read at 12:59:30, leaves 30 seconds.
    _RestTime = *start + std::chrono::hours(resetHours_) - MyServerTime::_CurrentTime;
  } else {
    engine::Log::Warning("SecretShopTimer: the window start \"" + shop._StartTime +
                         "\" does not read; a new window starts");
    _RestTime = std::chrono::seconds(0);
  }
  // _RestTime stays at or below zero until the next step, about a second later; the goods screen
  // polls every half second and closes on seeing it.
  if (_RestTime <= std::chrono::seconds(0)) {
    MyUtil::ResetSecretShopStartTime();
    MyUtil::ResetSecretShopGoodsList();
    owner->SaveUserData();
  }
  return true;
}

engine::Routine SecretShopTimer::IE_Timer() {
  while (Step()) co_await engine::WaitSeconds(1.0f);
}

}  // namespace qv
