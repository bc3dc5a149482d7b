#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// Re-rolls a piece's main stat for cash onto another whole-percent quality. The roll is paid,
// decided, stored and saved at the touch; the 2 s animation only shows it.
class RevalueDetailUI : public MyClass {
 public:
  static constexpr std::string_view kPickerPath = "UI/BlackSmith/RevalueUI";
  static constexpr std::string_view kBookPath = "UI/Lobby/EquipmentBookUI";
  static constexpr float kRollSeconds = 2.0f;
  // Candidates tried before a roll is given up (a range that cannot leave the current quality).
  static constexpr int kMaxCandidates = 100;

  std::int32_t _UniqueID = 0;
  engine::Ref<engine::Label> _CashCostLabel;
  engine::Ref<engine::GameObject> _DetailUIPos;
  engine::Ref<engine::GameObject> _Ani;
  engine::Ref<engine::GameObject> _ChangeEffectUI;

  void SetUniqueID(int UniqueID);
  void ShowItemDetailUI();
  void ShowCashCost();
  void TouchShowEquipmentBook();
  void TouchStartBtn();
  void DestroyUI();
  bool Busy() const { return _rolling; }

  // The dialog "UI/BlackSmith/RevalueDetailUI" and the revalue picker.
  static void RegisterTemplates();

 private:
  engine::Routine StartRevalue();

  bool _rolling = false;
};

}  // namespace qv
