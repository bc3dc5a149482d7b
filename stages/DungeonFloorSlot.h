#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// One tower block of the floor list: its floors, its key price and state, entry and repair.
class DungeonFloorSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Dungeon/DungeonFloorSlot";
  static constexpr std::string_view kWhiteEffectPath = "Effect/LobbyScene/WhiteEffect_01";

  std::int32_t _FloorIndex = 0;
  engine::Ref<engine::GameObject> _Open;
  engine::Ref<engine::GameObject> _TopFloor;
  engine::Ref<engine::GameObject> _Broken;
  engine::Ref<engine::GameObject> _EvilFloor;
  engine::Ref<engine::Label> _RefairCostLabel;
  engine::Ref<engine::Label> _FloorLabel;
  std::int32_t _CostKey = 0;

  // True when the block is playable today.
  bool SetFloorIndex(int Index);
  void ShowFloor();
  bool ShowReward();
  void ShowEvilFloor();
  void SetCostKey(int CostKey);
  // The next block, not reached yet.
  void SetTopFloor();
  void GoToDungeon();
  bool CheckNeedTheme();
  bool CheckEnter();
  void TouchRepair();

  // "Stage_101_5_1" reads "101-5" in the alert.
  static std::string NeedStageText(std::string_view stageCode);

  static void RegisterTemplates();
};

}  // namespace qv
