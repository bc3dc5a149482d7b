#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

// One row of the level-up info list: the stat a level grants, and a lock until it is reached.
class LevelUpInfoSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/LevelUpInfoSlot";

  engine::Ref<engine::Label> _Title;
  engine::Ref<engine::Label> _Value;
  engine::Ref<engine::GameObject> _LockIcon;
  engine::Ref<engine::Label> _Level;

  // The stat name must name a stat (the list checks it before making the row).
  void SetLevelUpInfoSlot(std::string_view PassiveName, float Value, int NeedLevel, bool Locked);

  static void RegisterTemplates();
};

}  // namespace qv
