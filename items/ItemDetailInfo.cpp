/*
 * Fills a sheet of labels from one item and builds the template holding those labels. SetItemData
 * keeps the item, lets SetDetailUISlot show or hide each stat line by its value, settles the rows
 * for crystals and descriptions, and then lays out the grid. Icon and name come last and read the
 * kept item. The filling code and the template meet through object names alone, so a name changed
 * in the builder must change in the lookups too. One sheet can be filled repeatedly, which is why
 * lines are hidden as well as shown.
 */
#include "items/ItemDetailInfo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "items/AdditivePassiveInfo.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Crystal_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Base draw depth: texts sit at 21 over the pictures at 20, and the blessing label at 22 over its
// own picture at 21.
constexpr int kDepth = 20;

// Lines of the grid in their order; the captions name the stat each shows.
constexpr std::string_view kStatLines[] = {"ATK",
                                           "DEF",
                                           "IncMaxHP",
                                           "ATKSpeed",
                                           "IncCoin",
                                           "BossAddDamage",
                                           "DecBulletDamage",
                                           "DoubleDamage",
                                           "Penetration",
                                           "Miss",
                                           "CRI",
                                           "IncCRIDamage",
                                           "HP",
                                           "UniquePoint",
                                           "IncATK",
                                           "IncDEF",
                                           "IncMoveSpeed",
                                           "IncSkillLv",
                                           "ItemLv"};

// The path may go through several levels, as in "Grid/ATK/Value". Null comes back both for a
// missing object and for an object without a label; SetText accepts that null, so the two together
// make a template line optional.
engine::Label* LabelAt(engine::GameObject* parent, std::string_view path) {
  engine::GameObject* object = engine::FindChild(parent, path);
  return object ? object->GetComponent<engine::Label>() : nullptr;
}

void SetText(engine::Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The two names with keys of their own are answered before the passive lookup is tried. A name
// that is no PassiveType gets an empty caption rather than an error.
std::string LineCaption(std::string_view line) {
  if (line == "UniquePoint") return MyUtil::GetLocalizeTextWithKey("UniquePoint_01");
  if (line == "ItemLv") return MyUtil::GetLocalizeTextWithKey("ItemLv_01");
  if (std::optional<PassiveType> type = PassiveTypeFromName(line)) return MyUtil::GetPassiveName(*type);
  return {};
}

// The child name "Value" is what SetDetailUISlot looks up later, so it starts empty here. The
// caption is fixed when the line is built and is not touched by a refill.
engine::GameObject& Line(engine::GameObject& grid, std::string name, std::string caption) {
  engine::GameObject& line = engine::GameObject::Create(std::move(name), &grid);
  TemplateParts::Text(line, "Title", std::move(caption), kDepth + 1, {-100, 0}, {200, 30});
  TemplateParts::Text(line, "Value", "", kDepth + 1, {100, 0}, {200, 30});
  return line;
}

}  // namespace

void ItemDetailInfo::SetItemData(std::shared_ptr<ItemData> ItemData) {
  SetItemData(std::move(ItemData), false);
}

// A null item is refused before anything changes, so the sheet goes on showing the item it had.
void ItemDetailInfo::SetItemData(std::shared_ptr<ItemData> ItemData, bool ShowBUFF) {
  if (!ItemData) {
    engine::Log::Error("ItemDetailInfo: no item to show");
    return;
  }
  _ItemData = std::move(ItemData);
  // The parameter hides the type of the same name, hence the qv:: prefix. It has also been moved
  // from by now, so the item must be read through _ItemData.
  const qv::ItemData& item = *_ItemData;
  const bool equipment = IsEquipment(item._ItemType);
  const Config_DbRow* config = MyUtil::GetConfigDB();
  engine::GameObject* self = &_gameObject();

  if (engine::GameObject* buff = engine::FindChild(self, "BUFF")) {
    // The config test comes before the read of _MaxBuffCount, and the minimum of 1 keeps the
    // division below from dividing by zero. Without a config the blessing line is simply hidden.
    const bool blessed = equipment && item._BuffPoint > 0 && config && config->_MaxBuffCount >= 1;
    buff->SetActive(blessed);
    if (blessed) {
      // The cast makes this a floating-point division; as integers, 5 of 20 would give 0. Here it
      // gives 0.25 * 100 = 25.0, shown as 25%.
      const double percent = static_cast<double>(item._BuffPoint) / config->_MaxBuffCount * 100.0;
      SetText(buff->GetComponentInChildren<engine::Label>(true),
              MyUtil::GetLocalizeTextWithKey("축복") + "(" +
                  std::to_string(SimpleScript::ConvertInt(percent)) + "%)");
    }
  }

  engine::GameObject* grid = engine::FindChild(self, "Grid");
  if (grid) {
    engine::GameObject& g = *grid;
    const Passive& p = item._PassiveData;
    // The three main stats are computed by GetItemPassiveValue and carry their enchant as a
    // separate number for the "(+n)" suffix. The other passive lines take the field of the bundle
    // directly.
    SetDetailUISlot(g, "ATK", static_cast<float>(MyUtil::GetItemPassiveValue("ATK", item)), item._EnchantATK);
    SetDetailUISlot(g, "DEF", static_cast<float>(MyUtil::GetItemPassiveValue("DEF", item)), item._EnchantDEF);
    SetDetailUISlot(g, "IncMaxHP", static_cast<float>(MyUtil::GetItemPassiveValue("IncMaxHP", item)),
                    item._EnchantMaxHP);
    SetDetailUISlot(g, "ATKSpeed", p._ATKSpeed);
    SetDetailUISlot(g, "IncCoin", p._IncCoin);
    SetDetailUISlot(g, "BossAddDamage", static_cast<float>(p._BossAddDamage));
    SetDetailUISlot(g, "DecBulletDamage", p._DecBulletDamage);
    SetDetailUISlot(g, "DoubleDamage", p._DoubleDamage);
    SetDetailUISlot(g, "Penetration", p._Penetration);
    SetDetailUISlot(g, "Miss", p._Miss);
    SetDetailUISlot(g, "CRI", p._CRI);
    SetDetailUISlot(g, "IncCRIDamage", p._IncCRIDamage);
    // Stays 0 for everything but a potion with a table row, and a value of 0 hides the HP line.
    float heal = 0;
    if (item._ItemType == MyItemType::HpPotion)
      if (const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(item._ItemCode))
        heal = static_cast<float>(SimpleScript::ConvertInt(row->_Etc_Value));
    SetDetailUISlot(g, "HP", heal);
    SetDetailUISlot(g, "UniquePoint", MyUtil::GetUniquePointWithItemData(&item));
    SetDetailUISlot(g, "IncATK", static_cast<float>(p._IncATK));
    SetDetailUISlot(g, "IncDEF", static_cast<float>(p._IncDEF));
    SetDetailUISlot(g, "IncMoveSpeed", p._IncMoveSpeed);
    SetDetailUISlot(g, "IncSkillLv", static_cast<float>(p._IncSkillLv));
    if (equipment) {
      SetDetailUISlot(g, "ItemLv", static_cast<float>(item._Level));
    } else {
      // Must follow the UniquePoint call above, which shows that line for any non-zero value.
      // ItemLv is not set at all on this path, so a sheet that last showed equipment would
      // otherwise keep its old grade.
      engine::SetShown(engine::FindChild(grid, "UniquePoint"), false);
      engine::SetShown(engine::FindChild(grid, "ItemLv"), false);
    }

    // Both rows and their blanks are hidden first, so an item with fewer slots than the previous
    // one leaves no row behind.
    for (std::string_view row :
         {"AdditivePassive_1", "AdditivePassive_1_Blank", "AdditivePassive_2", "AdditivePassive_2_Blank"})
      engine::SetShown(engine::FindChild(grid, row), false);
    // The template builds two rows, so further slots are not drawn. Index 0 fills
    // "AdditivePassive_1".
    for (std::size_t i = 0; i < item._AdditivePassive.size() && i < 2; ++i) {
      const std::string name = "AdditivePassive_" + std::to_string(i + 1);
      engine::GameObject* slotRow = engine::FindChild(grid, name);
      engine::SetShown(slotRow, true);
      engine::SetShown(engine::FindChild(grid, name + "_Blank"), true);
      if (!slotRow) continue;
      // The row is put into its empty state first: no texts, slot picture visible. Only a slot
      // whose info has a passive name hides that picture again below.
      SetText(LabelAt(slotRow, "Name"), "");
      SetText(LabelAt(slotRow, "Value"), "");
      engine::SetShown(engine::FindChild(slotRow, "Blank"), true);
      const AdditivePassiveInfo info = MyUtil::GetAdditivePassiveInfo(item._AdditivePassive[i]);
      SetText(LabelAt(slotRow, "Name"), info._PassiveName);
      SetText(LabelAt(slotRow, "Value"), info._Value);
      if (!info._PassiveName.empty()) engine::SetShown(engine::FindChild(slotRow, "Blank"), false);
    }

    const bool crystal = item._ItemType == MyItemType::Crystal;
    engine::SetShown(engine::FindChild(grid, "CrystalInfo"), crystal);
    engine::SetShown(engine::FindChild(grid, "CrystalInfo_Blank"), crystal);
    if (crystal) {
      // Stays empty when the crystal has no table row, and is still written, so the effect of an
      // earlier crystal does not remain.
      std::string text;
      if (const Crystal_DbRow* row = TableRegistry::_Crystal_DB->GetRow(item._ItemCode)) {
        // Shown in place of the stat when the table's passive name matches no PassiveType; the
        // value is still printed beside it.
        std::string stat = "No PassiveName";
        if (std::optional<PassiveType> type = PassiveTypeFromName(row->_PassiveType))
          stat = MyUtil::GetPassiveName(*type);
        text = MyUtil::GetLocalizeTextWithKey("MagicStoneInfo_01", stat, row->_Value);
      }
      SetText(LabelAt(grid, "CrystalInfo/Value"), text);
    }

    // Only these four types get the description line; for others it is hidden and its text left
    // alone.
    const bool described = item._ItemType == MyItemType::HpPotion || item._ItemType == MyItemType::Consume ||
                           item._ItemType == MyItemType::Material || item._ItemType == MyItemType::Piece;
    engine::SetShown(engine::FindChild(grid, "Info"), described);
    if (described) SetText(LabelAt(grid, "Info/Value"), MyUtil::GetItemInfo(item));

    // Has to come after the last line was shown or hidden, since the layout depends on which lines
    // are active.
    if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
  }
  // The scroll view is a parent of this sheet and may be absent, as when the sheet stands outside
  // a list.
  if (auto* scroll = _gameObject().GetComponentInParent<engine::ScrollView>(true)) scroll->ResetPosition();

  ShowItemIcon(ShowBUFF);
  ShowItemName();
}

// The slot is looked up once and kept in _ItemPos. MakeIn empties it first, so a repeated call
// replaces the icon instead of stacking a second one.
void ItemDetailInfo::ShowItemIcon(bool ShowBUFF) {
  if (!_ItemPos) _ItemPos = engine::FindChild(&_gameObject(), "ItemSlot");
  engine::GameObject* slot = _ItemPos.Get();
  if (!slot || !_ItemData) return;
  ItemIcon* icon = ItemIcon::MakeIn(slot);
  if (!icon) return;
  icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
  // Must follow the draw, which itself shows the marker for equipment with blessing points.
  if (!ShowBUFF) icon->HideBuffSprite();
}

void ItemDetailInfo::ShowItemName() {
  if (!_NameLabel) _NameLabel = LabelAt(&_gameObject(), "Name");
  engine::Label* label = _NameLabel.Get();
  if (!label || !_ItemData) return;
  // A level below 1 takes the colour of level 1, so a bare item at 0 still gets a coloured name
  // when the config has a list.
  label->SetText(GetLevelColor(std::max(_ItemData->_Level, 1)) + MyUtil::GetItemName(*_ItemData));
}

// Can run before or after SetItemData, which writes texts and leaves label colours alone.
void ItemDetailInfo::SetHighLightPassive() {
  for (std::string_view path : {"Grid/ATK/Value", "Grid/DEF/Value", "Grid/IncMaxHP/Value"})
    if (engine::Label* label = LabelAt(&_gameObject(), path))
      label->SetColor(engine::Color(1, 0.3f, 0.3f, 1));
}

// The blessing line is not in this list and stays as SetItemData left it. The grid then moves from
// its template place at (0, 40) to (-110, 20).
void ItemDetailInfo::HideItemIcon() {
  for (std::string_view name : {"ItemSlot", "Name", "Shadow", "DetailItemSlot"})
    engine::SetShown(engine::FindChild(&_gameObject(), name), false);
  if (engine::GameObject* grid = engine::FindChild(&_gameObject(), "Grid"))
    grid->GetTransform().SetLocalPosition({-110, 20, 0});
}

// A line missing from the template is skipped. A Value of exactly 0 hides the line, and
// EnchantValue plays no part in that test; a negative value is shown. The line is switched on
// first, so one hidden for an earlier item returns.
void ItemDetailInfo::SetDetailUISlot(engine::GameObject& DetailUI, std::string_view SlotName, float Value,
                                     std::int32_t EnchantValue) {
  engine::GameObject* line = engine::FindChild(&DetailUI, SlotName);
  if (!line) return;
  line->SetActive(true);
  if (Value == 0) {
    line->SetActive(false);
    return;
  }
  std::string text = MyUtil::GetPassiveValueString(SlotName, Value);
  // The grade title replaces the number formatted above, with its colour mark in front.
  if (SlotName == "ItemLv") {
    const int level = static_cast<int>(std::trunc(Value));
    text = GetLevelColor(level) + GetItemLvTitle(level);
    const float range = _ItemData ? MyUtil::GetLevelRangeWithItemData(*_ItemData) : 0.0f;
    // The fraction is cut, not rounded, and never falls below 1: a range of 0.25 gives 25, while
    // 0.004 gives 0.4, cut to 0 and raised to 1. A call made with no item kept starts from 0 and
    // also shows 1.
    const int quality = std::max(static_cast<int>(std::trunc(range * 100.0f)), 1);
    SetText(LabelAt(line, "Value2"),
            MyUtil::GetLocalizeTextWithKey("Equipment_Percent_01", std::to_string(quality)));
  }
  if (SlotName == "IncMaxHP" || SlotName == "ATK" || SlotName == "DEF")
    text += " (+" + engine::Format::N0(EnchantValue) + ")";
  // Splits the number over two labels, the decimals going to a child of "Value". A text of "12.5"
  // becomes "12." and "5"; "12" has no point and becomes "12." and "0".
  if (SlotName == "UniquePoint") {
    const std::size_t point = text.find('.');
    SetText(LabelAt(line, "Value/Point"), point == std::string::npos ? "0" : text.substr(point + 1));
    text = point == std::string::npos ? text + "." : text.substr(0, point + 1);
  }
  SetText(LabelAt(line, "Value"), std::move(text));
}

std::string ItemDetailInfo::GetItemLvTitle(int Level) {
  return MyUtil::GetLocalizeTextWithKey("Item_Lv" + std::to_string(Level));
}

// Levels count from 1 and the list from 0: with five colours, level 3 reads entry 2 and level 6
// gets nothing. Level 0 must be stopped by its own test, since it would pass the size test and
// then index before the list.
std::string ItemDetailInfo::GetLevelColor(int Level) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config || Level < 1 || static_cast<std::size_t>(Level) > config->_Equipment_Lv_Color.size()) return {};
  return config->_Equipment_Lv_Color[static_cast<std::size_t>(Level - 1)];
}

// Only hands over a builder under kPath; the objects are created when that builder runs.
void ItemDetailInfo::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("ItemDetailInfo");
    root.AddComponent<engine::Widget>().SetDepth(kDepth);
    root.AddComponent<ItemDetailInfo>();
    TemplateParts::Text(root, "Name", "", kDepth + 1, {0, 230}, {400, 40});
    TemplateParts::Picture(root, "Shadow", "ItemSlot_Shadow", kDepth, {110, 110})
        .GetTransform()
        .SetLocalPosition({0, 150, 0});
    engine::GameObject& slot = engine::GameObject::Create("ItemSlot", &root);
    slot.GetTransform().SetLocalPosition({0, 150, 0});
    TemplateParts::Picture(root, "DetailItemSlot", "ItemSlot_BG", kDepth, {120, 120})
        .GetTransform()
        .SetLocalPosition({0, 150, 0});
    engine::GameObject& buff =
        TemplateParts::Picture(root, "BUFF", "Buff_Icon", kDepth + 1, {200, 30}).GetGameObject();
    buff.GetTransform().SetLocalPosition({0, 80, 0});
    TemplateParts::Text(buff, "Label", "", kDepth + 2, {}, {200, 30});
    buff.SetActive(false);

    engine::GameObject& grid = engine::GameObject::Create("Grid", &root);
    grid.GetTransform().SetLocalPosition({0, 40, 0});
    grid.AddComponent<engine::Grid>();
    // Lines are created in list order, which is the order the grid holds them in. Each entry
    // serves as object name, as key for the caption and as the SlotName of SetDetailUISlot.
    for (std::string_view name : kStatLines) {
      engine::GameObject& line = Line(grid, std::string(name), LineCaption(name));
      if (name == "UniquePoint") {
        engine::GameObject* value = engine::FindChild(&line, "Value");
        // A child of "Value" and not of the line, because the lookup asks for "Value/Point".
        TemplateParts::Text(*value, "Point", "", kDepth + 1, {40, 0}, {40, 30});
      }
      if (name == "ItemLv") {
        TemplateParts::Text(line, "Value2_Name", MyUtil::GetLocalizeTextWithKey("Equipment_Quality_01"),
                            kDepth + 1, {-100, -30}, {200, 30});
        TemplateParts::Text(line, "Value2", "", kDepth + 1, {100, -30}, {200, 30});
      }
    }
    // Two rows, matching the bound in SetItemData; more slots need both changed. The empty
    // "_Blank" object is a grid entry of its own, shown and hidden with its row.
    for (int n = 1; n <= 2; ++n) {
      const std::string name = "AdditivePassive_" + std::to_string(n);
      engine::GameObject& row = engine::GameObject::Create(name, &grid);
      TemplateParts::Text(row, "Name", "", kDepth + 1, {-100, 0}, {200, 30});
      TemplateParts::Text(row, "Value", "", kDepth + 1, {100, 0}, {200, 30});
      TemplateParts::Picture(row, "Blank", "Crystal_Slot", kDepth + 1, {30, 30});
      engine::GameObject::Create(name + "_Blank", &grid);
    }
    engine::GameObject& crystal = engine::GameObject::Create("CrystalInfo", &grid);
    TemplateParts::Text(crystal, "Value", "", kDepth + 1, {}, {400, 30});
    engine::GameObject::Create("CrystalInfo_Blank", &grid);
    engine::GameObject& info = engine::GameObject::Create("Info", &grid);
    TemplateParts::Text(info, "Value", "", kDepth + 1, {}, {400, 90});
    engine::GameObject& range = Line(grid, "StatRange", MyUtil::GetLocalizeTextWithKey("StatRange_01"));
    range.SetActive(false);
    return &root;
  });
}

}  // namespace qv
