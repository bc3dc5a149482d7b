#pragma once

#include <memory>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "stages/UseItemSlotType.h"

namespace qv {

class CharData;
class ItemIcon;
class UseItemMgr;

// One slot of the battle's potion bar ("UI/MainScene/UseItemSlot"): the icon of one loadout entry.
class UseItemSlot : public MyClass {
 public:
  static constexpr const char* kPath = "UI/MainScene/UseItemSlot";

  UseItemSlotType _Type = UseItemSlotType::Hp;
  engine::Ref<ItemIcon> _ItemIcon;
  int _Index = 0;
  engine::Ref<UseItemMgr> _UIM;
  std::shared_ptr<CharData> _CharData;

  void SetEquipItemIndex(std::shared_ptr<CharData> Data, UseItemSlotType Type, int Index);
  void ShowItemIcon();
  void TouchItemIcon();

  static void RegisterTemplates();
};

}  // namespace qv
