#pragma once

#include <memory>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace qv {

class DeliveryData;
class MyDeliveryData;

// What the delivery board's screens share: the theme icons and level marks of a mission, the
// screen roots they open under, and the board of the record.
class DeliveryScreenParts {
 public:
  static constexpr int kLevelMarks = 5;
  static constexpr int kThemeIcons = 4;

  // Icons named "1" to "4", hidden; a mission shows the one of its theme modulo 10.
  static engine::GameObject& ThemeIcons(engine::GameObject& parent, int depth, engine::Vector2 at);
  // Five marks, hidden; a mission shows as many as its level.
  static engine::GameObject& LevelMarks(engine::GameObject& parent, int depth, engine::Vector2 at);
  static void ShowTheme(engine::GameObject* icons, int themeCode);
  static void ShowLevel(engine::GameObject* marks, int level);

  // The scene's screen root, and the lobby's (the same object in the lobby).
  static engine::GameObject* UIRoot();
  static engine::GameObject* LobbyRoot();

  static MyDeliveryData* Board();
  // Whether the mission is still one of the board's (a new board replaces every mission).
  static bool OnBoard(const std::shared_ptr<DeliveryData>& mission);
  static void Save();
};

}  // namespace qv
