#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// How a tutorial step ends: the player presses its button, a screen opens under the UI root,
// or an event code is recorded.
enum class TutorialEndCondition : std::int32_t {
  TouchUI = 0,
  CheckUI = 1,
  EventCode = 2,
};

// The condition a step file names ("TouchUI", "CheckUI", "EventCode"); empty for anything else.
inline std::optional<TutorialEndCondition> TutorialEndConditionFromName(std::string_view name) {
  if (name == "TouchUI") return TutorialEndCondition::TouchUI;
  if (name == "CheckUI") return TutorialEndCondition::CheckUI;
  if (name == "EventCode") return TutorialEndCondition::EventCode;
  return std::nullopt;
}

}  // namespace qv
