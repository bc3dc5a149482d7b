/*
 * Shows one item's stat sheet in a popup frame. The template links the frame to _DetailUI, Awake
 * hangs the sheet in that frame, SetItemData hands it the item, and SetNoHaveEquipmentItem may
 * then swap the rolled stats for the range the item's row allows. That order matters: without the
 * sheet the item is stored but not drawn, and without an item the range step does nothing.
 */
#include "items/ItemInfoUI.h"

#include <optional>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemDetailInfo.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 600;

// The two percentages of a range text; a single number stands for both ends.
std::optional<std::pair<float, float>> Percentages(const std::string& range) {
  const std::size_t tilde = range.find('~');
  // A missing number makes std::stof throw, so "90~" gives nullopt, while "90 ~ 110" reads as 90
  // and 110 because std::stof skips leading blanks and stops at the first character it cannot use.
  try {
    if (tilde == std::string::npos) {
      const float only = std::stof(range);
      return std::make_pair(only, only);
    }
    return std::make_pair(std::stof(range.substr(0, tilde)), std::stof(range.substr(tilde + 1)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void ItemInfoUI::Awake() {
  engine::GameObject* pos = engine::FindChild(_DetailUI.Get(), "DetailUIPos");
  if (!pos) {
    engine::Log::Error("ItemInfoUI: the frame has no DetailUIPos");
    return;
  }
  _ItemDetailInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos);
}

void ItemInfoUI::SetItemData(std::shared_ptr<ItemData> ItemData) {
  // Stored before the parameter is moved on, because the moved-from pointer would be null.
  _ItemData = ItemData;
  if (engine::GameObject* sheet = _ItemDetailInfo.Get())
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(std::move(ItemData));
}

void ItemInfoUI::SetNoHaveEquipmentItem() {
  engine::GameObject* sheet = _ItemDetailInfo.Get();
  if (!sheet || !_ItemData) return;
  for (std::string_view path : {"Grid/UniquePoint", "Grid/ATK", "Grid/DEF", "Grid/IncMaxHP",
                                "Grid/ItemLv/Value2", "Grid/ItemLv/Value2_Name"})
    if (engine::GameObject* line = engine::FindChild(sheet, path)) line->SetActive(false);
  engine::GameObject* range = engine::FindChild(sheet, "Grid/StatRange");
  if (!range) return;
  range->SetActive(true);
  // Both ends stay 0, and the line reads "0 ~ 0", when the row, the config or a readable range is
  // missing or the item is not equipment.
  int min = 0;
  int max = 0;
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(_ItemData->_ItemCode);
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const MyItemType type = _ItemData->_ItemType;
  if (row && config && IsEquipment(type)) {
    const int stat = type == MyItemType::Weapon   ? row->_ATK
                     : type == MyItemType::Shield ? row->_DEF
                                                  : row->_IncMaxHP;
    if (const auto percent = Percentages(row->_StatRange)) {
      // The row's stat is scaled and made whole first, then the percentages apply: a stat of 100
      // with a factor of 0.8 is 80, and "90~110" of that gives 72 and 88.
      const float a = static_cast<float>(
          SimpleScript::ConvertInt(static_cast<float>(stat) * config->_NoBuff_EquipmentValue));
      min = SimpleScript::ConvertInt(a * percent->first * 0.01f);
      max = SimpleScript::ConvertInt(a * percent->second * 0.01f);
    } else {
      engine::Log::Error("ItemInfoUI: " + _ItemData->_ItemCode + " has no readable _StatRange");
    }
  }
  if (engine::GameObject* value = engine::FindChild(range, "Value"))
    if (auto* label = value->GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(min) + " ~ " + engine::Format::N0(max));
}

void ItemInfoUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void ItemInfoUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("ItemInfoUI", kPanelDepth);
    auto& popup = root.AddComponent<ItemInfoUI>();
    engine::GameObject& backdrop = TemplateParts::Backdrop(root, 0);
    engine::GameObject& frame =
        TemplateParts::Picture(root, "DetailUI", "Popup_BG", 1, {480, 640}).GetGameObject();
    engine::GameObject::Create("DetailUIPos", &frame);
    // Awake finds DetailUIPos through this link, so both must be in place by the time it runs.
    popup._DetailUI = &frame;
    engine::Button& close = TemplateParts::CaptionButton(frame, "CloseBtn", "Item_Close_01", 40, {0, -280});
    close.onClick.Add(&popup, &ItemInfoUI::TouchClose);
    (void)backdrop;
    return &root;
  });
}

}  // namespace qv
