#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The stat sheet of one item: coloured name, icon, blessing line, one line per non-zero stat,
// power points, grade with the quality of its roll, crystal slots, a crystal's effect and the
// description. Lines the template leaves out are skipped.
class ItemDetailInfo : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/ItemDetailInfo";

  // The caller's item, not a copy.
  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::Label> _BUFFLabel;
  engine::Ref<engine::GameObject> _ItemPos;

  // The icon drawn without its blessing marker.
  void SetItemData(std::shared_ptr<ItemData> ItemData);
  void SetItemData(std::shared_ptr<ItemData> ItemData, bool ShowBUFF);
  void ShowItemIcon(bool ShowBUFF);
  void ShowItemName();
  // The main-stat values in red, for the sheet of an item after a change.
  void SetHighLightPassive();
  // Lines only, for a description without icon and name.
  void HideItemIcon();
  void SetDetailUISlot(engine::GameObject& DetailUI, std::string_view SlotName, float Value,
                       std::int32_t EnchantValue);
  void SetDetailUISlot(engine::GameObject& DetailUI, std::string_view SlotName, float Value) {
    SetDetailUISlot(DetailUI, SlotName, Value, 0);
  }
  // The localised "Item_Lv" + level.
  static std::string GetItemLvTitle(int Level);
  // The colour mark of an item level; empty for a level the list does not hold.
  static std::string GetLevelColor(int Level);

  static void RegisterTemplates();
};

}  // namespace qv
