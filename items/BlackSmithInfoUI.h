#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class Config_DbRow;

// The smith's level panel and, on the feeding screen, the giving of items for smith EXP: up to
// ten inventory entries are selected and taken one unit each.
class BlackSmithInfoUI : public MyClass {
 public:
  static constexpr std::string_view kFeedingPath = "UI/BlackSmith/BlackSmithEquipmentListUI";
  static constexpr std::string_view kScrollPath = "UI/InvenList";

  std::vector<std::int32_t> _UniqueIDList;
  engine::Ref<engine::Label> _LvLabel;
  engine::Ref<engine::Label> _CurrentExpLabel;
  engine::Ref<engine::ProgressBar> _PreExpProgressBar;
  engine::Ref<engine::ProgressBar> _ExpProgressBar;
  engine::Ref<engine::Label> _ExpPercentLabel;
  engine::Ref<engine::Label> _PreGetExpLabel;
  engine::Ref<engine::GameObject> _GetExpObj;
  engine::Ref<engine::GameObject> _LevelUpEffectObj;
  const Config_DbRow* _ConfigDB = nullptr;
  bool _CheckLevelUP = false;
  std::int32_t _SelectCount = 0;
  std::int32_t _MaxCount = 10;

  void Start() override;

  void ShowBlackSmithInfo();
  // True when the item is not selected afterwards (refused, or deselected by this touch).
  bool SetUniqueID(int UniqueID);
  void ShowPreGetExpLabel();
  void SendStart();
  int GetExpPoint(int UniqueID);
  void StartGetExp(int UniqueID);
  static int GetMaxExp(int Lv);
  void CheckBlackSmithLevelUp();

  // The level panel's parts under parent, wired to info (the feeding screen and the craft
  // screen share it).
  static void BuildPanel(engine::GameObject& parent, BlackSmithInfoUI& info, int depth);
  static void RegisterTemplates();
};

}  // namespace qv
