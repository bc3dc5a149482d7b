#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// One monster of the book: its number in the book, name and picture; touching it shows the easy
// stages where it lives.
class MonsterBookSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MonsterBookSlot";

  std::string _MonsterPrefabName;
  engine::Ref<engine::Label> _NumLabel;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::Sprite> _IconSprite;

  void SetMonsterPrefabName(std::string name);
  void ShowSlot();
  void TouchBtn();

  static void RegisterTemplates();
};

}  // namespace qv
