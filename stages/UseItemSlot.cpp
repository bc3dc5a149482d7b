/*
 * Links one clickable slot to one entry of the hero's loadout. The registered template builds the
 * slot with its icon and button, SetEquipItemIndex then binds it to data, a kind and an index, and
 * a touch hands that index to the bar, which does the actual use. Until it is bound, the slot
 * shows no icon and ignores touches.
 */
#include "stages/UseItemSlot.h"

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/CharData.h"
#include "stages/UseItemMgr.h"

namespace qv {

void UseItemSlot::SetEquipItemIndex(std::shared_ptr<CharData> Data, UseItemSlotType Type, int Index) {
  _CharData = std::move(Data);
  _Type = Type;
  _Index = Index;
  // The bar is looked up among the parents, so the slot must already hang under it; with no bar
  // found, TouchItemIcon does nothing.
  _UIM = GetComponentInParent<UseItemMgr>(true);
  if (engine::Transform* name = _transform().Find("Name"))
    if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
      label->SetText(
          MyUtil::GetLocalizeTextWithKey(Type == UseItemSlotType::Hp ? "UseItem_Hp_01" : "UseItem_Skill_01"));
  ShowItemIcon();
}

void UseItemSlot::ShowItemIcon() {
  if (!_CharData || !_ItemIcon) return;
  const std::vector<std::string>& list =
      _Type == UseItemSlotType::Hp ? _CharData->_Equip_Potion : _CharData->_Equip_Skill;
  // An index outside the loadout list leaves the icon as it was.
  if (_Index < 0 || _Index >= static_cast<int>(list.size())) return;
  _ItemIcon->SetItemIconWithItemCode(MyItemIconType::Sprite, list[static_cast<std::size_t>(_Index)]);
}

void UseItemSlot::TouchItemIcon() {
  UseItemMgr* bar = _UIM.Get();
  if (!bar) return;
  if (_Type == UseItemSlotType::Hp) {
    bar->UsePotion(_Index);
  } else {
    bar->UseSkill(_Index);
  }
}

void UseItemSlot::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("UseItemSlot");
    UseItemSlot& slot = root.AddComponent<UseItemSlot>();
    TemplateParts::Picture(root, "BG", "UseItem_Slot_BG", 14, {84, 84});
    slot._ItemIcon = ItemIcon::MakeIn(&root);
    TemplateParts::Text(root, "Name", "", 16, {0, -50}, {90, 26});
    root.AddComponent<engine::Button>().onClick.Add(&slot, &UseItemSlot::TouchItemIcon);
    return &root;
  });
}

}  // namespace qv
