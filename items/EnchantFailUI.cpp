/*
 * Shows the piece after a failed enchant and offers another try. A retry does not reset the old
 * dialog: it destroys the enclosing EnchantUI and lets the equipment picker act on its selection
 * again.
 */
#include "items/EnchantFailUI.h"

#include "core/MyUtil.h"
#include "engine/ui/Label.h"
#include "items/BlackSmithUI.h"
#include "items/EnchantUI.h"
#include "items/EquipmentListUI.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"

namespace qv {

void EnchantFailUI::SetItemData(std::shared_ptr<ItemData> ItemData) {
  _ItemData = std::move(ItemData);
  ShowItemSprite();
}

void EnchantFailUI::ShowItemSprite() {
  if (!_ItemData) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_Slot.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideBuffSprite();
  }
  if (engine::Label* name = _ItemNameLabel.Get()) name->SetText(MyUtil::GetItemName(*_ItemData));
}

// The picker is searched for under the hub's main UI, or under the general main UI when no hub
// exists. Without a root or a picker the dialog still closes, and nothing new opens.
void EnchantFailUI::ReStartEnchant() {
  BlackSmithUI* hub = BlackSmithUI::Singleton.Get();
  engine::GameObject* root = hub ? hub->_MainUI.Get() : MyUtil::GetMainUI();
  // The dialog goes first: the picker opens no second dialog while one lives.
  if (auto* dialog = GetGameObject().GetComponentInParent<EnchantUI>(true))
    engine::Destroy(&dialog->GetGameObject());
  if (root == nullptr) return;
  if (auto* picker = root->GetComponentInChildren<EquipmentListUI>()) picker->TouchSelectItemBtn();
}

}  // namespace qv
