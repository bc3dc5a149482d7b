#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"
#include "items/MyItemIconType.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// The widget that draws one item wherever the game shows one. Users make it from kPath under a
// slot of their own, draw it with a set operation and may then hide single marks.
class ItemIcon : public MyClass {
 public:
  static constexpr std::string_view kPath = "Item/ItemIcon";

  // Level frame: one child per item level, named by the level.
  engine::Ref<engine::GameObject> _LvObj;
  MyItemIconType _IconType = MyItemIconType::Sprite;
  std::int32_t _ItemCount = 0;
  // The picture; its child "Shadow" shows the same picture.
  engine::Ref<engine::Sprite> _ItemSprite;
  engine::Ref<engine::Label> _ItemCountLabel;
  engine::Ref<engine::Label> _ItemEnchantLabel;
  // The worn marker, the child "Equip".
  engine::Ref<engine::GameObject> _EquipIcon;
  // The item shown: the record's own object, not a copy.
  std::shared_ptr<ItemData> _ItemData;
  // The inventory entry the icon stands for; 0 when it is not bound to one.
  std::int32_t _UniqueID = 0;
  // Stars: "1" ... "5" that many, "6" one star with a label "x{0}".
  engine::Ref<engine::GameObject> _UniqueLv;
  // Crystal marks: "Slot_1", "Slot_2" free slots, "1", "2" the crystals of filled ones.
  engine::Ref<engine::GameObject> _AdditivePassiveObj;
  engine::Ref<engine::GameObject> _BuffSprite;
  // Portrait of another character who wears the piece.
  engine::Ref<engine::Sprite> _CharSprite;
  engine::Ref<engine::GameObject> _HalfHideObj;
  bool _HalfHideOn = false;

  // Each set operation redraws the whole icon. A code without an item row logs and leaves the
  // icon as it was; the record is never changed by a draw.
  void SetItemIconWithItemData(MyItemIconType IconType, std::shared_ptr<ItemData> ItemData);
  void SetItemIconWithItemData(MyItemIconType IconType, std::shared_ptr<ItemData> ItemData, int Count);
  // A stackable item by code alone (equipment codes log and draw nothing).
  void SetItemIconWithItemCode(MyItemIconType IconType, std::string_view ItemCode);
  void SetItemIconWithItemCode(MyItemIconType IconType, std::string_view ItemCode, int Count);
  void SetUniqueID(int UniqueID) { _UniqueID = UniqueID; }
  // Re-reads item and count of the bound entry and redraws; an entry that is gone logs.
  void ReloadItemData();

  std::string GetItemCode() const;
  bool CheckEquipmentItem() const;

  // Worn marker, and for a piece another character wears that one's portrait and the overlay.
  void CheckEquip();
  void HalfHide();
  void UnHalfHide();
  void HideBuffSprite();
  void HideUnique();
  void HideItemBackGround();
  void HideAdditivePassiveIcon();
  void HideItemCount();
  void HideEnchantCount();
  // The picture in black: the silhouette of an item not owned yet.
  void SetBlackSprite();

  // The steps of a draw.
  void ShowItemCount();
  void ShowUniqueLv();
  void ShowBuffSPrite();
  void ShowEnchantCount();
  void ShowItemLevel();
  void ShowAdditivePassive();
  // The level-frame child of the crystal's level (third part of its sprite name + 1).
  void ShowCrystalLv();

  // A fresh icon in a slot whose earlier children are removed; null when the slot is missing.
  static ItemIcon* MakeIn(engine::GameObject* slot);

  // "Item/ItemIcon", and the names of every item picture and character portrait.
  static void RegisterTemplates();
};

}  // namespace qv
