#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Grid;
}  // namespace engine

namespace qv {

// The achievement list: a row per entry with its level, progress and claim, and claim-all.
class AchievementUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/AchievementUI";

  engine::Ref<engine::Grid> _Grid;

  // Its rows, as the screen is made.
  void Awake() override;
  // One level of every claimable row, by position over the rows there were at the start.
  void TouchAllDone();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
