#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace qv {

// Shown when experience raised the current hero's level: the levels before and after, the
// coins and cash of every level left behind (paid once, when it first runs) and the stat gains.
class LevelUpUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/LevelUp_UI";
  static constexpr std::string_view kAddStatSlotPath = "UI/Lobby/AddStat_Slot";
  static constexpr std::string_view kDoubleRewardCode = "package_8";

  engine::Ref<engine::GameObject> _LevelUpInfo;
  engine::Ref<engine::GameObject> _AddStatGrid;
  engine::Ref<engine::GameObject> _NoPassive;
  engine::Ref<engine::GameObject> _NewPassive;
  std::int32_t _BeforeLv = 0;
  std::int32_t _CurrentLv = 0;

  // The creator's call, right after creating the screen.
  void SetCharLv(std::int32_t BeforeLv, std::int32_t CurrentLv);
  void Start() override;

  void ShowLevelUI();
  void ShowAddStat();
  void ShowGetPassiveInfo();
  void DestroyUI();

  static void RegisterTemplates();
};

}  // namespace qv
