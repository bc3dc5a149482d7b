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
class Slider;
}  // namespace engine

namespace qv {

class ItemData;

// The developer's item browser: steps through the item table by code, shows the item and
// mails freshly made ones.
class TestGetItemUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/TestGetItemUI";
  static constexpr std::int32_t kLastNum = 999999;
  static constexpr std::int32_t kFirstCrystalNum = 10101;
  static constexpr int kManyItems = 100;

  std::vector<std::string> _ItemType{"Weapon", "Shield", "Accessori", "Item", "Crystal"};
  std::int32_t _CurrentTypeCode = 0;
  std::int32_t _CurrentNum = 1;
  engine::Ref<engine::GameObject> _ItemIconTarget;
  engine::Ref<engine::Label> _ItemNameLabel;
  engine::Ref<engine::Label> _CheckItemCode;
  engine::Ref<engine::Slider> _RangeValue;

  // Type + "_" + the number in six digits ("Weapon_000003").
  std::string CodeUnderTest() const;

  void Start() override;
  void ShowItem();
  void ChangeItemType();
  // "UP" searches upwards; any other sender name downwards.
  void ChangeNum(engine::GameObject* sender);
  void ShowItemInfo();
  void MakeItem();
  void MakeManyItem();
  void DestroyUI();

  static void RegisterTemplates();

 private:
  engine::Routine CheckType();
  engine::Routine CheckStart(bool up);
  // The code's item at the slider's roll, fully blessed.
  std::shared_ptr<ItemData> FreshItem() const;
  bool HasRow() const;
  float RollValue() const;
  void ShowCode();
};

}  // namespace qv
