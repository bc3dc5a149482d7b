#pragma once

#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "items/MyItemIconType.h"

namespace qv {

class InventoryData;
class ItemData;

// The item list the workshop screens share: a scrolled grid of item slots over a grid of slot
// shadows, with the selection frame.
class ItemSlotList {
 public:
  struct Parts {
    engine::GameObject* items = nullptr;
    engine::GameObject* shadows = nullptr;
    engine::GameObject* frame = nullptr;
  };

  // "InvenList" under parent at `at` (its panel at panelDepth) holding "ShadowList", "ItemList"
  // (columns wide) and the hidden "SelectSprite".
  static Parts Build(engine::GameObject& parent, engine::Vector2 at, int panelDepth, int columns);
  // A slot named after the entry's code with its icon bound to the entry, and its shadow; null
  // when no slot could be made.
  static engine::GameObject* AddEntry(engine::GameObject* items, engine::GameObject* shadows,
                                      const InventoryData& entry, MyItemIconType style);
  // Both grids emptied, then a slot (with its count) for every inventory entry `wanted` takes,
  // in the record's order, each handed to `made`. Whether any slot was made.
  static bool Fill(engine::GameObject* items, engine::GameObject* shadows,
                   const std::function<bool(const ItemData&)>& wanted,
                   const std::function<void(engine::GameObject& slot, const ItemData&)>& made);
  // Both grids laid out in their children's order.
  static void LayOut(engine::GameObject* items, engine::GameObject* shadows);
  // The slots by power, highest first, then both grids laid out.
  static void SortAndLayOut(engine::GameObject* items, engine::GameObject* shadows);
  // The frame shown over a slot.
  static void Select(engine::GameObject* frame, const engine::GameObject& slot);
};

}  // namespace qv
