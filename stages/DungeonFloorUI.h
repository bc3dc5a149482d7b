#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateText.h"
#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
class Transform;
}  // namespace engine

namespace qv {

// The tower's floor list: one slot per block reached and the locked next block above them, the
// paid reset of every used block, the evil-block notice and the time to the daily reset.
class DungeonFloorUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Dungeon/DungeonFloorUI";

  engine::Ref<engine::Grid> _FloorGrid;
  engine::Ref<engine::Label> _LateTimeLabel;
  engine::Ref<engine::GameObject> _ResetBtn;
  std::int32_t _ResetCost = 0;
  engine::Ref<engine::GameObject> _EvilFloorUI;

  void Awake() override;
  void Start() override;

  void ShowResetCost();
  void ShowFloorList();
  void ShowEvilFloorUI();
  void TouchHideEvilUI();
  void TouchResetBtn();
  void ReloadFloorList();
  void Close();

  // An entry has paid: the list takes no second one before the scene changes.
  bool EntryPaid() const { return entryPaid_; }
  void SetEntryPaid() { entryPaid_ = true; }

  // "HH:MM:SS" of the time from now to end, never below 00:00:00.
  static std::string LateTimeText(LocalDateTime end, LocalDateTime now);

  static void RegisterTemplates();

 private:
  engine::Routine ShowLateTime();
  engine::Routine SetCenter(engine::Ref<engine::Transform> slot);

  bool entryPaid_ = false;
};

}  // namespace qv
