#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateText.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The game's clock: "now" is the trusted network time in the device's time zone, refreshed
// every second. Its daily check runs the record owner's daily reset once per calendar day.
class MyServerTime : public engine::Component {
 public:
  static constexpr std::string_view kTemplatePath = "MyServerTime";

  static inline engine::Ref<MyServerTime> Instance;
  // "Now" for every date rule; the zero date until the first clock wakes.
  static inline LocalDateTime _CurrentTime{};
  // The end of the current game day, set by the daily check.
  static inline LocalDateTime _EndTime{};
  // Nothing sets it; the league reads it as 0.
  static inline std::int32_t _DayOfTheWeek = 0;

  std::string _CurrentTimeStr;
  std::string _EndTimeStr;

  static void RegisterTemplates();
  // The trusted UTC time in local time.
  static LocalDateTime TrustedLocalNow();

  // Takes the first reading at once, so a daily check in the same frame never sees the zero date.
  // A second clock removes itself.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts the game day of a new record; on a later calendar day runs the daily reset once and
  // makes today the start day (stored before the reset saves). A start day that lies ahead of
  // the clock or does not read becomes today, without a reset.
  void CheckEndTime();

 private:
  void Refresh();
  engine::Routine IE_Refresh();
};

}  // namespace qv
