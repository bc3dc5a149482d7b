#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "shops/CharShopState.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

class CharData;
class Char_DbRow;

// One character of the shop, named after its base code; everything it shows comes from that.
class CharShopUISlot : public MyClass {
 public:
  static constexpr const char* kEquipSound = "Equip_Item_01";

  CharShopState _State = CharShopState::NoGet;
  engine::Ref<engine::Label> _NameLabel;
  const Char_DbRow* _CharDB = nullptr;
  engine::Ref<engine::Label> _AgeLabel;
  engine::Ref<engine::Label> _SkillSlotCount;
  engine::Ref<engine::GameObject> _SkillSlot;
  engine::Ref<engine::GameObject> _PotionSlot;
  std::int32_t _Cost = 0;
  engine::Ref<engine::GameObject> _EquipBtn;
  engine::Ref<engine::GameObject> _BuyBtn;
  engine::Ref<engine::GameObject> _InUseBtn;
  engine::Ref<engine::GameObject> _NoBuyBtn;
  std::shared_ptr<CharData> _CharData;
  engine::Ref<engine::Label> _LvLabel;
  engine::Ref<engine::GameObject> _EquipmentUI;

  void Start() override;

  void SetState();
  void ShowBtn();
  void TouchBuyBtn();
  void TouchEquipBtn();
  void TouchSkillInfo();
  void ShowSkinUI();
  void ShowIllust();
  void ShowCharInfo();

  // The slot's parts under a new object named after the base code, as the shop template holds it.
  static engine::GameObject& Build(engine::GameObject& parent, const std::string& baseCode, int depth);

 private:
  engine::Routine CenterNextFrame();
};

}  // namespace qv
