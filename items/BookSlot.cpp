/*
 * Draws one equipment book entry in its owned or unknown form. SetItemData looks the item's code
 * up in the user's book list and passes the answer to ShowItem, which stores it in _On and fills
 * the icon and name. ShowItemInfo, wired to the button in RegisterTemplates, reads _On later, so
 * tapping an unknown entry does nothing.
 */
#include "items/BookSlot.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"

namespace qv {

void BookSlot::SetItemData(std::shared_ptr<ItemData> MyItemData) {
  _ItemData = std::move(MyItemData);
  // A missing item or user record counts as not owned. The lookup compares item codes, so it does
  // not depend on which particular piece is passed in.
  const bool owned =
      _ItemData && UserMgr::Singleton &&
      SimpleScript::FindList(UserMgr::Singleton->_QVUserData._EquipmentBookList, _ItemData->_ItemCode);
  ShowItem(owned);
}

void BookSlot::ShowItem(bool On) {
  _On = On;
  if (!_ItemData) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideAdditivePassiveIcon();
    // The icon is first filled as for an owned piece; an unknown one is then blackened and loses
    // its background and unique mark, which could give the piece away.
    if (!On) {
      icon->SetBlackSprite();
      icon->HideItemBackGround();
      icon->HideUnique();
    }
  }
  if (engine::Label* label = _Name.Get()) label->SetText(On ? MyUtil::GetItemName(*_ItemData) : "???");
}

void BookSlot::ShowItemInfo() {
  if (!_On || !_ItemData) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  ItemInfoUI* info = popup ? popup->GetComponent<ItemInfoUI>() : nullptr;
  if (!info) return;
  info->SetItemData(_ItemData);
  info->SetNoHaveEquipmentItem();
}

void BookSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("EquipmentBookSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("BookSlot_BG");
    face.SetDepth(30);
    face.SetSize({120, 150});
    auto& slot = root.AddComponent<BookSlot>();
    slot._ItemPos = &engine::GameObject::Create("ItemPos", &root);
    slot._Name = &TemplateParts::Text(root, "Name", "", 31, {0, -60}, {120, 30});
    root.AddComponent<engine::Button>().onClick.Add(&slot, &BookSlot::ShowItemInfo);
    return &root;
  });
}

}  // namespace qv
