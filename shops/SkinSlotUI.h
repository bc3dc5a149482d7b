#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "combat/Passive.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
}  // namespace engine

namespace qv {

class Skin_DbRow;

// One skin of the list: portrait, name, first bonus, price, and the button to buy or wear it
// for the active character.
class SkinSlotUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/SkinSlotUI";
  static constexpr std::string_view kEquipSound = "Equip_Item_01";

  engine::Ref<engine::Label> _SkinNameLabel;
  engine::Ref<engine::Label> _BuffNameLabel;
  engine::Ref<engine::Label> _BuffValueLabel;
  engine::Ref<engine::Label> _NoBuffLabel;
  engine::Ref<engine::GameObject> _InUseBtn;
  engine::Ref<engine::GameObject> _BuyBtn;
  engine::Ref<engine::GameObject> _EquipBtn;
  engine::Ref<engine::GameObject> _NoneBtn;
  engine::Ref<engine::Sprite> _CharSprite;
  std::string _SkinCode;
  std::int32_t _SkinIndex = 0;
  Passive _SkinPassive;
  std::int32_t _CoinPrice = 0;
  std::int32_t _CashPrice = 0;
  bool _IsNoneBtn = false;
  const Skin_DbRow* _SkinDB = nullptr;

  void SetSkinSlotData(std::string_view SkinCode, bool IsNoneBtn);
  void TouchBuyBtn();
  void TouchEquipBtn();

  static void RegisterTemplates();

 private:
  void ShowBtn();
  void BuySkin();
};

}  // namespace qv
