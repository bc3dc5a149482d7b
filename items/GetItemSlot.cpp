/*
 * Fills one gained-item entry with an icon and a name, and registers the template that wires both
 * places to the component.
 */
#include "items/GetItemSlot.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "items/ItemIcon.h"

namespace qv {

// A null item leaves the entry blank. HideAdditivePassiveIcon is not called here, so those marks
// stay on the icon.
void GetItemSlot::SetItemData(std::shared_ptr<ItemData> ItemData) {
  if (!ItemData) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemSlot.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, ItemData);
    icon->HideUnique();
  }
  if (engine::Label* label = _ItemNameLabel.Get()) label->SetText(MyUtil::GetItemName(*ItemData));
}

void GetItemSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("GetItemSlot");
    // The name label is built at 31, one above this root depth.
    root.AddComponent<engine::Widget>().SetDepth(30);
    auto& slot = root.AddComponent<GetItemSlot>();
    slot._ItemSlot = &engine::GameObject::Create("ItemSlot", &root);
    slot._ItemNameLabel = &TemplateParts::Text(root, "Name", "", 31, {0, -60}, {160, 30});
    return &root;
  });
}

}  // namespace qv
