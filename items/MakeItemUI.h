#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class ItemData;

// The smith's craft screen: the pending recipe, single and ten-fold crafts, the stamina refill
// and the recipe reset through a rewarded advertisement. Every craft is paid, rolled, stored
// and saved at the touch; the timed effects only show what was decided.
class MakeItemUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/BlackSmith/MakeItemUI";
  static constexpr std::string_view kErrPath = "UI/BlackSmith/MakeItemErr_01";
  static constexpr std::string_view kBookPath = "UI/Lobby/EquipmentBookUI";
  static constexpr std::string_view kFirstMakeKey = "FirstMake";
  static constexpr int kAutoMakeCount = 10;
  static constexpr float kEffectSeconds = 3.0f;
  static constexpr float kAutoFailSeconds = 1.0f;
  static constexpr float kAutoStepSeconds = 0.25f;

  // The outcome of one ten-fold attempt, decided at the confirming touch.
  struct AutoAttempt {
    std::int32_t cost = 0;
    std::int32_t stones = 0;
    std::int32_t held = 0;  // BP stones held before the attempt
    bool made = false;
    std::shared_ptr<ItemData> item;
    // The refusal that ended the run at this attempt; empty when it was paid.
    std::string_view error;
  };

  std::string_view _BPStoneCode = "Item_000020";
  std::int32_t _BPStoneCount = 0;
  std::shared_ptr<ItemData> _ResultItemData;
  std::int32_t _ResultUniqueID = 0;
  static inline bool _ShowNoStaminaUI = false;

  engine::Ref<engine::Label> _MakeCostLabel;
  engine::Ref<engine::ProgressBar> _CompleteCostProgress;
  engine::Ref<engine::Label> _CompleteCostLabel;
  engine::Ref<engine::Label> _CurrentBPLabel;
  engine::Ref<engine::GameObject> _BeforehandUI;
  engine::Ref<engine::Button> _ResetMakeBtn;
  engine::Ref<engine::Button> _StaminaBtn;
  engine::Ref<engine::ProgressBar> _StaminaProgress;
  engine::Ref<engine::Label> _StaminaLabel;
  engine::Ref<engine::GameObject> _ResetStaminaUI;
  engine::Ref<engine::GameObject> _EffectUI;
  engine::Ref<engine::GameObject> _FailUI;
  engine::Ref<engine::GameObject> _NoStaminiaUI;
  engine::Ref<engine::GameObject> _NoStaminiaEffect;
  engine::Ref<engine::GameObject> _AutoMakeUI;
  engine::Ref<engine::GameObject> _ResultUI;

  void Awake() override;
  void Start() override;

  void TouchMakeItemBtn();
  void TouchAutoMakeBtn();
  void AutoMakeItem();
  void ShowResetStaminaUI();
  void TouchResetStamina();
  void ResetMakeItemList();
  void ShowBookUI();
  void ShowEquipmentItemList();
  void ShowBlackSmithLvUpUI();
  void ShowNOItemInfo();
  void HideNoStaminiaUI();
  void NowEquipItem();
  void DestroyUI();
  void ReOpenUI();

  // A new recipe replaces the pending one and is saved; AddValue adds a tenth to its coins and
  // one BP stone. A draw without a code keeps the pending recipe.
  static void ResetData(bool AddValue);
  // Whether a craft's effect is still playing (presses are ignored meanwhile).
  bool Busy() const { return _busy; }

  static void RegisterTemplates();

 private:
  void ShowMakeItemInfo();
  void ShowBeforehandItem();
  void ShowStaminaResetBtn();
  void ShowStaminaInfo();
  void ShowResultUI();
  void ReloadUI();
  void OverAutoMakeItem(bool isErr);
  engine::Routine ShowEffectUI(bool success);
  engine::Routine RunAutoMakeItem(std::vector<AutoAttempt> attempts);

  bool _busy = false;
};

}  // namespace qv
