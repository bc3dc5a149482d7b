#pragma once

#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "items/MyItemType.h"
#include "stages/ItemListUIType.h"

namespace engine {
class Grid;
class Label;
class ScrollView;
}  // namespace engine

namespace qv {

class ItemDetailInfo;
class ItemIcon;

// The item picker: lists the inventory's items of one kind, best first, shows the selected
// one's stat sheet and equips or unequips it for the loadout screen or the hero screen.
class ItemListUI : public MyClass {
 public:
  static constexpr std::string_view kItemSlotPath = "UI/Lobby/MyCharUI/ItemSlot";
  static constexpr std::string_view kShadowSlotPath = "UI/Lobby/MyCharUI/ShadowSlot";
  static constexpr std::string_view kEquipSound = "Equip_Item_01";

  ItemListUIType _Type = ItemListUIType::EquipPotionSkill;
  MyItemType _ShowType = MyItemType::HpPotion;
  engine::Ref<engine::Label> _TitleLabel;
  engine::Ref<engine::Grid> _ItemGrid;
  engine::Ref<engine::Grid> _ItemShadowSlotGrid;
  engine::Ref<engine::ScrollView> _ScrollView;
  // 0 equip, 1 unequip.
  std::vector<engine::Ref<engine::GameObject>> _Btn;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _DetailInfoUI;
  engine::Ref<engine::GameObject> _SelectItemIcon;
  engine::Ref<engine::GameObject> _NoItemLabel;
  engine::Ref<engine::GameObject> _SelectItem;
  engine::Ref<ItemDetailInfo> _ItemDetailInfo;

  void Start() override;

  void ShowItemList(MyItemType type);
  void TouchItemIcon(engine::GameObject* slot);
  void EquipItem();
  void CancelEquipItem();
  void Close();

  // The localised title key of a kind; empty for kinds without one.
  static std::string_view TitleKey(MyItemType type);
  // The picker as an embedded, switched-off child of a screen template.
  static ItemListUI& Build(engine::GameObject& parent, ItemListUIType type, int panelDepth);
  static void RegisterTemplates();

 private:
  void MakeDetailInfo();
  void ShowEquipButtons(bool equipped);
  ItemIcon* SelectedIcon() const;
};

}  // namespace qv
