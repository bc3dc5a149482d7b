/*
 * Shows one craft result as an icon with a name and opens an item popup when touched. The
 * registered template builds the object tree and wires the references, Awake puts a hidden icon
 * under the position object, and SetItemData fills and reveals it. The stored item is shared with
 * the popup, so a touch before any item was set does nothing.
 */
#include "items/AutoMakeSlot.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"

namespace qv {

namespace {
constexpr int kDepth = 30;
}  // namespace

void AutoMakeSlot::Awake() {
  // The icon shows only once a craft of the row succeeded.
  if (!_ItemIcon) _ItemIcon = ItemIcon::MakeIn(_ItemPos.Get());
  if (ItemIcon* icon = _ItemIcon.Get()) {
    icon->GetGameObject().SetName("ItemIcon");
    icon->GetGameObject().SetActive(false);
  }
}

void AutoMakeSlot::SetItemData(std::shared_ptr<ItemData> ItemData) {
  // The parameter is empty after the move, so the lines below read the field. A null item is
  // stored too, which turns the touch off but leaves the icon and name as they were.
  _ItemData = std::move(ItemData);
  if (!_ItemData) return;
  if (ItemIcon* icon = _ItemIcon.Get()) {
    icon->GetGameObject().SetActive(true);
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideBuffSprite();
  }
  if (engine::Label* name = _ItemNameLabel.Get()) name->SetText(MyUtil::GetItemName(*_ItemData));
}

void AutoMakeSlot::TouchBtn() {
  if (!_ItemData || _ItemData->_ItemCode.empty()) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (auto* info = popup ? popup->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(_ItemData);
}

void AutoMakeSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("AutoMakeSlot");
    root.AddComponent<engine::HitArea>().SetSize({110, 150});
    auto& slot = root.AddComponent<AutoMakeSlot>();
    root.AddComponent<engine::Button>().onClick.Add(&slot, &AutoMakeSlot::TouchBtn);
    // The icon's place hangs under the object with the Animator, while the labels and result
    // pictures hang directly under the root and stay out of that branch.
    engine::GameObject& ani = engine::GameObject::Create("Ani", &root);
    ani.AddComponent<engine::Animator>();
    engine::GameObject& pos = engine::GameObject::Create("Pos", &ani);
    slot._ItemPos = &pos;
    slot._ItemNameLabel = &TemplateParts::Text(root, "Name", "", kDepth, {0, -60}, {110, 30});
    slot._ACostLabel = &TemplateParts::Text(root, "ACost", "", kDepth, {0, -85}, {110, 24});
    slot._BCostLabel = &TemplateParts::Text(root, "BCost", "", kDepth, {0, -108}, {110, 24});
    TemplateParts::Picture(root, "Success", "Make_Success", kDepth + 2, {100, 100})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::Picture(root, "Fail", "Make_Fail", kDepth + 2, {100, 100})
        .GetGameObject()
        .SetActive(false);
    return &root;
  });
}

}  // namespace qv
