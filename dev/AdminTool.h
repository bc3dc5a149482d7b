#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The admin panel: dates with a day offset, a version number nudge, the Monday marker and the
// way to the free board.
class AdminTool : public MyClass {
 public:
  static constexpr std::string_view kResetDayKey = "ResetDay";
  static constexpr std::string_view kFreeBoardPath = "UI/Lobby/FreeBoardUI";
  static constexpr float kVersionStep = 0.0001f;

  engine::Ref<engine::Label> _DateLabel;
  engine::Ref<engine::Label> _CurrentDateLabel;
  std::int32_t _AddDay = 0;
  engine::Ref<engine::Label> _CustomVerLabel;

  // Year-month-day without leading zeros, in the device's local time ("2018-6-19").
  static std::string DateText(std::chrono::system_clock::time_point when);
  // The shortest text that reads back as the same 32-bit real ("1.0501").
  static std::string FloatText(float value);

  void Start() override;
  void RefreshDates();
  // "A" one day later; any other sender one day earlier.
  void TouchEditDate(engine::GameObject* sender);
  // "Up" adds 0.0001 to the version, any other sender takes it off; a text that does not read
  // as a number is left as it is.
  void TouchCustomVer(engine::GameObject* sender);
  // Once per Monday: today's day of the month into the preference "ResetDay".
  void ResetPvpRank();
  void ShowFreeBoard();
};

}  // namespace qv
