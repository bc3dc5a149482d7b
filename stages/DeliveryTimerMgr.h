#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "core/DateText.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The lobby's one watcher of the delivery board's time window: once a second it measures the
// time left and draws a new board when the window is over, for the board screens to announce.
class DeliveryTimerMgr : public MyClass {
 public:
  static constexpr std::string_view kObjectName = "DeliveryTimerMgr";

  static inline engine::Ref<DeliveryTimerMgr> Singleton;

  // End of the board's window minus the server time.
  std::chrono::seconds _LateTime{0};
  // A new board was drawn and no board screen has announced it yet.
  bool _CheckReset = false;

  // After the new game's set-up, which draws the first board in its start step.
  int ExecutionOrder() const override { return 10; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The configuration's window length in hours; below 1 a board lasts the whole day.
  static int ResetHours();
  // The end of a window that starts at startTime; empty when the text does not read.
  static std::optional<LocalDateTime> WindowEnd(std::string_view startTime, int resetHours);

 private:
  engine::Routine ShowLateTime();
  void Check(int resetHours);
};

}  // namespace qv
