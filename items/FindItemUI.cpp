/*
 * Builds and fills the pickup popup: the template makes the icon holder and the labels,
 * SetItemData puts the item in, and AutoDestroy does the closing.
 */
#include "items/FindItemUI.h"

#include <string>

#include "core/AutoDestroy.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"

namespace qv {

// With no item it returns and leaves the popup blank, though the popup still closes on its own
// timer.
void FindItemUI::SetItemData(std::shared_ptr<ItemData> ItemData) {
  if (!ItemData) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, ItemData);
    icon->HideUnique();
    icon->HideAdditivePassiveIcon();
  }
  if (engine::Label* label = _ItemName.Get()) label->SetText(MyUtil::GetItemName(*ItemData));
}

void FindItemUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("FindItemUI", 500);
    auto& popup = root.AddComponent<FindItemUI>();
    popup._ItemPos = &engine::GameObject::Create("ItemPos", &root);
    popup._ItemName = &TemplateParts::Text(root, "Name", "", 2, {0, -60}, {240, 30});
    popup._ItemInfo = &TemplateParts::Text(root, "Info", "", 2, {0, -90}, {240, 30});
    // The timer sits on the root, so the icon and labels go with it.
    root.AddComponent<AutoDestroy>().DestroyTime = kShowSeconds;
    return &root;
  });
}

}  // namespace qv
