/*
 * Turns item codes into what hangs on them: the item type, the localization keys of its name and
 * description, a crystal's level and the run of codes in an equipment family. Apart from the type
 * names and crystal levels, which are read from the given text itself, the answers come from the
 * item table, so that table must be in place first. Failed lookups of a type or level are logged
 * and answered with a default, HpPotion or 0, so callers get a usable value and no error flag.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "items/MyItemType.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// The match is exact and case-sensitive. An unknown name gives nullopt rather than a default, so
// each caller can log its own message before falling back.
std::optional<MyItemType> ItemTypeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, MyItemType> kNames[] = {
      {"Weapon", MyItemType::Weapon},       {"Shield", MyItemType::Shield},
      {"Accessori", MyItemType::Accessori}, {"HpPotion", MyItemType::HpPotion},
      {"Skill", MyItemType::Skill},         {"Crystal", MyItemType::Crystal},
      {"Consume", MyItemType::Consume},     {"Material", MyItemType::Material},
      {"Piece", MyItemType::Piece},
  };
  for (const auto& [text, type] : kNames)
    if (text == name) return type;
  return std::nullopt;
}

// The key stem of an item's texts: its sprite name, or a crystal's first two parts.
std::string ItemTextStem(std::string_view itemCode) {
  if (itemCode.empty()) return {};
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) {
    // Only a log line: an unknown code in the record is left for its owner to deal with.
    engine::Log::Error(std::string(itemCode) + ": 아이템은 없습니다.");
    return {};
  }
  const std::string& name = row->_Name_SpriteName;
  // Parts after the second are dropped, so crystals whose sprite names agree in the first two
  // parts share one name text and one info text.
  if (name.find("Crystal") == std::string::npos) return name;
  std::vector<std::string_view> parts = CodeParts::Split(name);
  if (parts.size() < 2) return name;
  return std::string(parts[0]) + "_" + std::string(parts[1]);
}

}  // namespace

// ---- Items -------------------------------------------------------------------------------

MyItemType MyUtil::GetItemTypeWithItemCode(std::string_view itemCode) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) {
    engine::Log::Error("아이템이 없습니다.");
    return MyItemType::HpPotion;
  }
  // The row exists but its type text may still be unknown. That also ends as HpPotion, so only the
  // log tells it from a real potion.
  if (std::optional<MyItemType> type = ItemTypeFromName(row->_Type)) return *type;
  engine::Log::Error(std::string(itemCode) + ": " + row->_Type + " is not an item type.");
  return MyItemType::HpPotion;
}

MyItemType MyUtil::StringConvertItemType(std::string_view ItemType) {
  if (std::optional<MyItemType> type = ItemTypeFromName(ItemType)) return *type;
  engine::Log::Error("\"" + std::string(ItemType) + "\" is not an item type.");
  return MyItemType::HpPotion;
}

std::string MyUtil::GetItemNameKey(std::string_view itemCode) {
  std::string stem = ItemTextStem(itemCode);
  return stem.empty() ? stem : "ItemList/" + stem;
}

std::string MyUtil::GetItemInfoKey(std::string_view itemCode) {
  std::string stem = ItemTextStem(itemCode);
  return stem.empty() ? stem : "ItemList/Info_" + stem;
}

int MyUtil::GetCrystalLevel(std::string_view crystalCode) {
  std::vector<std::string_view> parts = CodeParts::Split(crystalCode);
  int number = 0;
  if (parts.size() < 2 || !CodeParts::ReadNumber(parts[1], number)) {
    engine::Log::Error(std::string(crystalCode) + " is not a crystal code.");
    return 0;
  }
  // The level is the last decimal digit of the second part: 23 gives 3 and 40 gives 0. Since 0 is
  // also the failure answer, a caller can't tell the two apart.
  return number % 10;
}

// Counts up from 1 until the table has no such code. With numbers 1, 2, 3 and 5 in the table the
// list holds three codes, so a gap hides everything behind it.
std::vector<std::string> MyUtil::GetEquipmentCodeList(std::string_view family) {
  std::vector<std::string> codes;
  for (int n = 1;; ++n) {
    std::string code = std::string(family) + "_" + ContentKeys::Digits(n, 6);
    // The first missing number ends the family: the normal end, not a fault.
    if (!TableRegistry::_Item_DB->FindRow(code)) return codes;
    codes.push_back(std::move(code));
  }
}

// Appends without clearing, so calling it twice on the same lists doubles them. Each returned
// vector lives until its loop ends, which is why its strings can be moved out.
void MyUtil::SetAllEquipmentList(std::vector<std::string>& allWeaponList,
                                 std::vector<std::string>& allShieldList,
                                 std::vector<std::string>& allAccessoriList) {
  for (std::string& code : GetEquipmentCodeList("Weapon")) allWeaponList.push_back(std::move(code));
  for (std::string& code : GetEquipmentCodeList("Shield")) allShieldList.push_back(std::move(code));
  for (std::string& code : GetEquipmentCodeList("Accessori")) allAccessoriList.push_back(std::move(code));
}

}  // namespace qv
