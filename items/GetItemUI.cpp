/*
 * Shows a reward in one popup, as a currency amount or as an item. The template starts with a
 * general reward text, both currency pictures hidden and both amounts empty. The caller then uses
 * a setter: SetCashAndCoin switches on a picture and fills its amount, while the item setters
 * replace the text and put an icon in ItemPos. Awake clears away earlier popups under the main UI.
 */
#include "items/GetItemUI.h"

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 700;

}  // namespace

// Inactive popups are searched too, and this one is skipped in case it already hangs under the
// root.
void GetItemUI::Awake() {
  engine::GameObject* root = MyUtil::GetMainUI();
  if (!root) return;
  for (GetItemUI* older : root->GetComponentsInChildren<GetItemUI>(true))
    if (older != this) engine::Destroy(&older->GetGameObject());
}

// The sender becomes part of two child paths: "Coin" leads to "UI/Coin" and "UI/CoinCount", so it
// must match the names given in RegisterTemplates. A name with no such children changes nothing.
void GetItemUI::SetCashAndCoin(std::string_view sender, int Count) {
  engine::Transform& self = GetTransform();
  engine::Transform* group = self.Find("UI/" + std::string(sender));
  engine::Transform* count = self.Find("UI/" + std::string(sender) + "Count");
  if (group) group->GetGameObject().SetActive(true);
  if (count)
    if (auto* label = count->GetGameObject().GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(Count));
}

void GetItemUI::SetItemData(std::shared_ptr<ItemData> sender) {
  if (!sender) return;
  if (engine::Label* label = _TextLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey("Get_Item_01", MyUtil::GetItemName(*sender)));
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, sender);
    icon->HideBuffSprite();
  }
}

// Differs from the overload without a count in the icon type, which takes Count along.
void GetItemUI::SetItemData(std::shared_ptr<ItemData> sender, int Count) {
  if (!sender) return;
  if (engine::Label* label = _TextLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey("Get_Item_01", MyUtil::GetItemName(*sender)));
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, sender, Count);
    icon->HideBuffSprite();
  }
}

// Needs no ItemData: the name and the icon both come from the code.
void GetItemUI::SetItemCode(std::string_view ItemCode, int Count) {
  if (engine::Label* label = _TextLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey("Get_Item_01", MyUtil::GetItemName(ItemCode)));
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, ItemCode, Count);
    icon->HideBuffSprite();
  }
}

void GetItemUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void GetItemUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("GetItemUI", kPanelDepth);
    auto& popup = root.AddComponent<GetItemUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {420, 360}).GetGameObject();
    for (std::string_view currency : {"Cash", "Coin"}) {
      engine::GameObject& group =
          TemplateParts::Picture(ui, std::string(currency), currency == "Cash" ? "Cash_Icon" : "Coin_Icon", 2,
                                 {80, 80})
              .GetGameObject();
      group.SetActive(false);
      // The amount is a sibling of the picture, not its child, so hiding the picture does not hide
      // it; it stays blank until SetCashAndCoin gives it a text.
      TemplateParts::Text(ui, std::string(currency) + "Count", "", 3, {0, -60}, {300, 40});
    }
    engine::GameObject& pos = engine::GameObject::Create("ItemPos", &ui);
    popup._ItemPos = &pos;
    popup._TextLabel = &TemplateParts::Text(ui, "Text", MyUtil::GetLocalizeTextWithKey("Get_Reward_01"), 3,
                                            {0, 110}, {380, 40});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {0, -140})
        .onClick.Add(&popup, &GetItemUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
