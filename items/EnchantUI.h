#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace qv {

class EnchantFailUI;
class EnchantSuccessUI;
class ItemData;

// The enchant dialog: one step of a piece for enchant stones and coins, at the step's chance
// raised by catalysts. The attempt is paid, rolled, stored and saved at the touch; the effect
// only shows the outcome.
class EnchantUI : public MyClass {
 public:
  static constexpr std::string_view kPickerPath = "UI/BlackSmith/EnchantUI";
  static constexpr float kEffectSeconds = 1.5f;
  static constexpr float kCatalystRepeatSeconds = 0.2f;

  std::int32_t _UniqueID = 0;
  std::shared_ptr<ItemData> _ItemData;
  std::string _EnchantDBCode;
  std::int32_t _CostCoin = 0;
  std::int32_t _CostStone = 0;
  std::int32_t _CurrentStoneCount = 0;
  std::string_view _EnchantStoneCode = "Item_000031";
  std::string_view _CatalystItemCode = "Item_000040";
  std::int32_t _MaxCatalystCount = 0;
  std::int32_t _UseCatalystCount = 0;
  float _CatalystValue = 0;

  engine::Ref<engine::GameObject> _BeforeSlot;
  engine::Ref<engine::GameObject> _AfterSlot;
  engine::Ref<engine::Label> _CostCoinLabel;
  engine::Ref<engine::Label> _CostStoneLabel;
  engine::Ref<engine::Label> _CurrentStoneLabel;
  engine::Ref<engine::Label> _EnchantPercentLabel;
  std::vector<engine::Ref<engine::Sprite>> _StoneSprite;
  engine::Ref<engine::Label> _MaxCatalystCountLabel;
  engine::Ref<engine::Label> _CatalystCountLabel;
  engine::Ref<engine::GameObject> _CatalystSlot;
  engine::Ref<engine::Label> _CatalystNameLabel;
  engine::Ref<engine::GameObject> _CatalystEffect;
  engine::Ref<engine::GameObject> _EnchantEffectObj;
  engine::Ref<EnchantSuccessUI> _EnchantSuccessUI;
  engine::Ref<EnchantFailUI> _EnchantFailUI;

  void Awake() override;

  void SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID);
  float GetEnchantPercent() const;
  void UseCatalysItem();
  void CatalysDOWN();
  engine::Routine AutoCatalystDown();
  void StartAutoCatalystDown();
  void StopAutoCatalystDown();
  void EnchantStart();
  void DestroyUI();
  bool Busy() const { return _running; }

  // The dialog "UI/BlackSmith/EnchantDetailUI" and the enchant picker.
  static void RegisterTemplates();

 private:
  void ShowPercent();
  engine::Routine ShowEnchantEffect(bool success, std::shared_ptr<ItemData> result);

  engine::Ref<engine::GameObject> _BeforeSheet;
  engine::Ref<engine::GameObject> _AfterSheet;
  bool _running = false;
};

}  // namespace qv
