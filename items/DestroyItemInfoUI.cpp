/*
 * Fills a panel with a row per item level, each showing how many pieces a dismantle at that level
 * gives. Build creates the rows and leaves the panel hidden; later SetItemCode, or setting
 * _ItemCode and calling ShowDestroyGetItem, fills them for one item. Filling does not show the
 * panel, so the caller activates it.
 */
#include "items/DestroyItemInfoUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

void DestroyItemInfoUI::SetItemCode(std::string_view ItemCode) {
  _ItemCode = std::string(ItemCode);
  ShowDestroyGetItem();
}

void DestroyItemInfoUI::ShowDestroyGetItem() {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(_ItemCode);
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // One piece code serves the whole table and only the count varies by level. An item without a
  // row leaves the code empty, and the icons are then not set.
  const std::string piece = row ? row->_DestroyGetItem : std::string();
  for (std::size_t i = 0; i < _SlotList.size(); ++i) {
    engine::GameObject* slot = _SlotList[i].Get();
    if (!slot) continue;
    // A level the table gives no entry shows 0.
    const int count = config && i < config->_Destroy_Get_Piece.size() ? config->_Destroy_Get_Piece[i] : 0;
    engine::Transform* holder = slot->GetTransform().Find("Item");
    if (ItemIcon* icon = ItemIcon::MakeIn(holder ? &holder->GetGameObject() : nullptr);
        icon && !piece.empty())
      icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, piece, count);
    if (engine::Transform* name = slot->GetTransform().Find("Name"))
      if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
        label->SetText(ItemDetailInfo::GetItemLvTitle(static_cast<int>(i) + 1) + " " +
                       MyUtil::GetItemName(piece));
  }
}

// Hidden and not destroyed, so the rows made by Build can be filled and shown again.
void DestroyItemInfoUI::TouchClose() { GetGameObject().SetActive(false); }

DestroyItemInfoUI& DestroyItemInfoUI::Build(engine::GameObject& parent, int depth) {
  engine::GameObject& panel =
      TemplateParts::Picture(parent, "InfoUI", "Popup_BG", depth, {480, 520}).GetGameObject();
  auto& info = panel.AddComponent<DestroyItemInfoUI>();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // Without a configuration no rows are made, and ShowDestroyGetItem then has nothing to loop
  // over.
  const int levels = config ? config->_MaxItemLevel : 0;
  for (int i = 0; i < levels; ++i) {
    engine::GameObject& row = engine::GameObject::Create("Row_" + std::to_string(i + 1), &panel);
    // Rows go down from 180 in steps of 80: level 1 sits at 180, level 3 at 20, level 5 at -140.
    // The close button is at -220, which is where a sixth row would be, so the layout depends on
    // the number of levels.
    row.GetTransform().SetLocalPosition({0, 180.0f - 80.0f * static_cast<float>(i), 0});
    engine::GameObject& item = engine::GameObject::Create("Item", &row);
    item.GetTransform().SetLocalPosition({-160, 0, 0});
    TemplateParts::Text(row, "Name", "", depth + 1, {40, 0}, {320, 30});
    info._SlotList.emplace_back(&row);
  }
  TemplateParts::CaptionButton(panel, "CloseBtn", "Item_Close_01", depth + 2, {0, -220})
      .onClick.Add(&info, &DestroyItemInfoUI::TouchClose);
  panel.SetActive(false);
  return info;
}

}  // namespace qv
