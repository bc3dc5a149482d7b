/*
 * Shows one item as an icon with its name and opens the detail popup when pressed. SetItemData
 * stores the shared item and draws it; TouchBtn later passes that same item to the popup. The
 * template built in RegisterTemplates supplies the icon holder, the label and the button that the
 * methods rely on.
 */
#include "shops/GachaSlot.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyItemIconType.h"
#include "items/MyItemType.h"

namespace qv {

void GachaSlot::SetItemData(std::shared_ptr<ItemData> item) {
  _ItemData = std::move(item);
  ShowItemIcon();
}

// Makes a new icon in the holder on every call, so it is meant to run once for a slot. The name is
// set even when no icon could be made.
void GachaSlot::ShowItemIcon() {
  if (!_ItemData) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_Pos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideBuffSprite();
    // Only equipment carries the unique mark.
    if (!IsEquipment(_ItemData->_ItemType)) icon->HideUnique();
  }
  if (engine::Label* name = _Name.Get()) name->SetText(MyUtil::GetItemName(*_ItemData));
}

void GachaSlot::TouchBtn() {
  if (!_ItemData) return;
  // The popup goes under the main UI instead of the slot, so it does not take on the scale of the
  // result screen's list.
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (ItemInfoUI* info = made ? made->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(_ItemData);
}

void GachaSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("GachaSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("Gacha_Slot");
    face.SetDepth(3);
    face.SetSize({160, 200});
    auto& slot = root.AddComponent<GachaSlot>();
    // The name first: it is the slot's caption.
    slot._Name = &TemplateParts::Text(root, "Name", "", 5, {0, -70}, {160, 40});
    engine::GameObject& pos = engine::GameObject::Create("Pos", &root);
    pos.GetTransform().SetLocalPosition({0, 20, 0});
    slot._Pos = &pos;
    root.AddComponent<engine::Button>().onClick.Add(&slot, &GachaSlot::TouchBtn);
    return &root;
  });
}

}  // namespace qv
