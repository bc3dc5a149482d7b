/*
 * Builds and fills the scrolled inventory list. Build makes the two grids and the selection frame,
 * and Fill or AddEntry then puts one slot in the item grid and one shadow in the shadow grid per
 * entry, so that equal positions in both grids belong together. Neither of them positions the new
 * slots: SortAndLayOut or LayOut has to follow. The class keeps no state, so callers hold the
 * pointers in Parts and pass them back in.
 */
#include "items/ItemSlotList.h"

#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"

namespace qv {

namespace {

constexpr float kCell = 110.0f;
constexpr int kFrameDepth = 25;

engine::GameObject& Grid(engine::GameObject& parent, std::string name, int columns) {
  engine::GameObject& list = engine::GameObject::Create(std::move(name), &parent);
  // Shifts the grid left by half the distance between its first and last column: five columns
  // start at -220 and, with cells 110 apart, end at 220.
  list.GetTransform().SetLocalPosition(
      engine::Vector2{-kCell * (static_cast<float>(columns) - 1) * 0.5f, 100.0f});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.arrangement = engine::Grid::Arrangement::Horizontal;
  grid.maxPerLine = columns;
  grid.cellWidth = kCell;
  grid.cellHeight = kCell;
  return list;
}

void LayOutGrid(engine::GameObject* list) {
  if (auto* grid = list ? list->GetComponent<engine::Grid>() : nullptr) grid->Reposition();
}

}  // namespace

ItemSlotList::Parts ItemSlotList::Build(engine::GameObject& parent, engine::Vector2 at, int panelDepth,
                                        int columns) {
  engine::GameObject& view = engine::GameObject::Create("InvenList", &parent);
  view.GetTransform().SetLocalPosition(at);
  view.AddComponent<engine::Panel>().SetDepth(panelDepth);
  view.AddComponent<engine::ScrollView>();
  Parts parts;
  parts.shadows = &Grid(view, "ShadowList", columns);
  parts.items = &Grid(view, "ItemList", columns);
  parts.frame =
      &TemplateParts::Picture(view, "SelectSprite", "Select_Frame", kFrameDepth, {104, 104}).GetGameObject();
  parts.frame->SetActive(false);
  return parts;
}

bool ItemSlotList::Fill(engine::GameObject* items, engine::GameObject* shadows,
                        const std::function<bool(const ItemData&)>& wanted,
                        const std::function<void(engine::GameObject& slot, const ItemData&)>& made) {
  // Emptied before the checks below, so a false result also leaves no old slots behind.
  engine::DestroyChildren(items);
  engine::DestroyChildren(shadows);
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || items == nullptr) return false;
  bool any = false;
  // A copy: a slot's set-up may change the inventory.
  const std::vector<std::shared_ptr<InventoryData>> entries = owner->_QVUserData._Inventory;
  for (const std::shared_ptr<InventoryData>& entry : entries) {
    if (!entry || !entry->_ItemData || !wanted(*entry->_ItemData)) continue;
    engine::GameObject* slot = AddEntry(items, shadows, *entry, MyItemIconType::SpriteWithCount);
    if (slot == nullptr) continue;
    // Runs once the icon is drawn but before any layout, so `made` cannot rely on the slot's final
    // position.
    made(*slot, *entry->_ItemData);
    any = true;
  }
  return any;
}

engine::GameObject* ItemSlotList::AddEntry(engine::GameObject* items, engine::GameObject* shadows,
                                           const InventoryData& entry, MyItemIconType style) {
  if (items == nullptr || !entry._ItemData) return nullptr;
  engine::GameObject* slot = SimpleScript::MakeObjectWithParent(EquipmentListUI::kSlotPath, items);
  if (slot == nullptr) return nullptr;
  slot->SetName(entry._ItemData->_ItemCode);
  // A slot without "Pos" gets no icon but still counts as made.
  engine::Transform* pos = slot->GetTransform().Find("Pos");
  if (ItemIcon* icon = ItemIcon::MakeIn(pos ? &pos->GetGameObject() : nullptr)) {
    // Bound first, so the draw on the next line already has its inventory entry.
    icon->SetUniqueID(entry._UniqueId);
    icon->SetItemIconWithItemData(style, entry._ItemData, entry._Count);
  }
  SimpleScript::MakeObjectWithParent(EquipmentListUI::kShadowSlotPath, shadows);
  return slot;
}

void ItemSlotList::SortAndLayOut(engine::GameObject* items, engine::GameObject* shadows) {
  if (items != nullptr) {
    const std::vector<engine::Transform*> order = MyUtil::ItemSlotListUniquePointSort(items->GetTransform());
    // Filling the indices upwards keeps slots already placed where they are. Shadows share one
    // template and need no sorting.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
  }
  LayOut(items, shadows);
}

void ItemSlotList::LayOut(engine::GameObject* items, engine::GameObject* shadows) {
  LayOutGrid(items);
  LayOutGrid(shadows);
}

void ItemSlotList::Select(engine::GameObject* frame, const engine::GameObject& slot) {
  if (frame == nullptr) return;
  frame->SetActive(true);
  // World position, because frame and slot have different parents and their local positions do not
  // compare.
  frame->GetTransform().SetPosition(slot.GetTransform().Position());
}

}  // namespace qv
