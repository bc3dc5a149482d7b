#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The league scene's free-entry clock: every second the time left of the window as a span and
// as the text the battle menu shows; when the window ends the entries are refilled, saved.
class LeagueTimerMgr : public engine::Component {
 public:
  static inline engine::Ref<LeagueTimerMgr> Singleton;

  std::chrono::seconds _RestTime{0};
  std::string _CurrentRestTime = RestTimeText(std::chrono::seconds(0));

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One tick: the time left, and a new window when none is left; false (logged) when the
  // window length is not valid, which stops the clock.
  bool Step();

  // "hh:mm:ss", with whole days in front as "d." when a day or more is left; below zero as 0.
  static std::string RestTimeText(std::chrono::seconds rest);
  // What RestTimeText writes; none for anything else.
  static std::optional<std::chrono::seconds> ParseRestTime(std::string_view text);

 private:
  engine::Routine IE_Timer();
  int resetHours_ = 0;
};

}  // namespace qv
