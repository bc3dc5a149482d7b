#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

// A page of the hero screen: the stat each level of the current hero grants, locked above the
// hero's level. Rebuilt from scratch each time it is given a hero.
class LevelUpInfoUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/LevelUpInfoUI";

  std::string _CharCode;
  engine::Ref<engine::GameObject> _List;
  engine::Ref<engine::Label> _CurrentLvLabel;

  // A level row key ("Char_01_Lv12"): its first two parts name the hero's rows.
  void SetCharCode(std::string_view CharCode);
  void ShowLevelUpInfoList();

  static void RegisterTemplates();
};

}  // namespace qv
