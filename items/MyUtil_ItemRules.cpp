/*
 * Applies the item rules that screens need: building plain items from a code, placing a piece's
 * main stat within its possible range, and producing names, descriptions and passive texts. Texts
 * follow one path: a code becomes a key through the item table, and the key becomes localized
 * text, with a formatted number filled in for some types. Overloads that take a code or an
 * inventory id first obtain the item and then hand over to the ItemData version or the code
 * version. An item that can't be found gives an empty string, null or 0.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "combat/AdditivePassive.h"
#include "combat/CharSkillType.h"
#include "combat/Passive.h"
#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/ui/Format.h"
#include "items/AdditivePassiveInfo.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// The stat that an equipment kind's range, enchant, blessing and score act on.
int MainStat(const Passive& passive, MyItemType type) {
  // The default branch serves accessories, but it also catches non-equipment types, so callers
  // that care must test IsEquipment first.
  switch (type) {
    case MyItemType::Weapon: return passive._ATK;
    case MyItemType::Shield: return passive._DEF;
    default: return passive._IncMaxHP;
  }
}

}  // namespace

std::optional<Passive> MyUtil::GetEquipmentRandomPassive(std::string_view ItemCode) {
  return GetEquipmentRandomPassive(ItemCode, -1.0f);
}

std::shared_ptr<ItemData> MyUtil::GetItemDataWithItemCode(std::string_view ItemCode) {
  // This check has to come before the type lookup. GetItemTypeWithItemCode answers HpPotion for an
  // unknown code, and without the check that code would become a potion item.
  if (!TableRegistry::_Item_DB->GetRow(ItemCode)) {
    engine::Log::Error(std::string(ItemCode) + ": 아이템은 없습니다.");
    return nullptr;
  }
  const MyItemType type = GetItemTypeWithItemCode(ItemCode);
  // Equipment carries per-piece stats that a code alone doesn't hold, so it is refused instead of
  // being returned with default stats.
  if (IsEquipment(type)) {
    engine::Log::Error("무기/방패/악세 타입아이템은 ItemCode만으로 ItemData를 불러올수 없습니다.");
    return nullptr;
  }
  auto item = std::make_shared<ItemData>();
  item->_ItemCode = std::string(ItemCode);
  item->_ItemType = type;
  return item;
}

// Rebuilds the piece's weakest and strongest form by asking for its passive at 0 and at 1, then
// places the actual main stat between them. Non-equipment and codes without a passive give 0.
float MyUtil::GetLevelRangeWithItemData(const ItemData& itemdata) {
  if (!IsEquipment(itemdata._ItemType)) return 0;
  const std::optional<Passive> low = GetEquipmentRandomPassive(itemdata._ItemCode, 0.0f);
  const std::optional<Passive> high = GetEquipmentRandomPassive(itemdata._ItemCode, 1.0f);
  if (!low || !high) return 0;
  const float min = static_cast<float>(MainStat(*low, itemdata._ItemType));
  const float max = static_cast<float>(MainStat(*high, itemdata._ItemType));
  const float value = static_cast<float>(MainStat(itemdata._PassiveData, itemdata._ItemType));
  // Tested before the equal-ends case, so a piece whose stat can't vary counts as full when it
  // reaches that value. With both ends at 50, a value of 50 gives 1 and 49 gives 0. The next check
  // keeps a zero-width range out of the helper.
  if (value >= max) return 1;
  if (max == min) return 0;
  return SimpleScript::GetPointFromRangeStr(min, max, value);
}

int MyUtil::ConvertPointFromRange(float Value, float Min, float Max, int MaxPoint) {
  if (Value <= 0) return 0;
  // A zero-width range would divide by zero, so it pays all or nothing: with both ends at 10, a
  // value of 10 earns MaxPoint and 9 earns 0.
  if (Max == Min) return Value >= Max ? MaxPoint : 0;
  return SimpleScript::ConvertInt(Value / (Max - Min) * static_cast<float>(MaxPoint));
}

std::string MyUtil::GetItemName(std::string_view ItemCode) {
  if (ItemCode.empty()) return {};
  const std::string key = GetItemNameKey(ItemCode);
  if (key.empty()) return {};
  std::string name = GetLocalizeTextWithKey(key);
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(ItemCode);
  // The colour tags become part of the returned string, so a crystal's name from here doesn't
  // equal its plain localized text.
  if (row && row->_Name_SpriteName.find("Crystal") != std::string::npos) return "[09FF00FF]" + name + "[-]";
  return name;
}

std::string MyUtil::GetItemName(const ItemData& itemdata) { return GetItemName(itemdata._ItemCode); }

std::string MyUtil::GetItemName(int UniqueID) {
  const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(UniqueID);
  if (!item) {
    engine::Log::Error("MyUtil.GetItemName: no inventory entry " + std::to_string(UniqueID));
    return {};
  }
  return GetItemName(*item);
}

std::string MyUtil::GetItemInfo(const ItemData& itemdata) {
  const std::string key = GetItemInfoKey(itemdata._ItemCode);
  if (key.empty()) return {};
  switch (itemdata._ItemType) {
    case MyItemType::Skill: {
      // Skill items show a live number: the skill value at the character's present skill level,
      // with one decimal. Two codes select their own skill type and other skill items use OneShot.
      CharSkillType type = CharSkillType::OneShot;
      if (itemdata._ItemCode == "Item_000051") type = CharSkillType::AtkSpeedUp;
      if (itemdata._ItemCode == "Item_000052") type = CharSkillType::ChainAttack;
      return GetLocalizeTextWithKey(
          key, engine::Format::Fixed(GetSkillValueWithIncSkillLv(type, GetCharSkillLv()), 1));
    }
    case MyItemType::Consume:
    case MyItemType::Material: {
      std::int64_t value = 0;
      // This item shows the current MaxBPCount instead of its table cell, so editing _Etc_Value
      // for it doesn't change the text.
      if (itemdata._ItemCode == "Item_000020") {
        value = MaxBPCount();
      } else if (const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemdata._ItemCode)) {
        // NaN and infinity leave the value at 0, because converting them to an integer is
        // undefined. The limits of 9e18 sit just inside the 64-bit range for the same reason. 12.9
        // shows as 12 and -12.9 as -12.
        const float etc = row->_Etc_Value;
        // Cut toward zero; a cell beyond 64 bits shows as its limit.
        if (std::isfinite(etc))
          value = static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(etc)), -9e18, 9e18));
      }
      return GetLocalizeTextWithKey(key, engine::Format::N0(value));
    }
    default: return GetLocalizeTextWithKey(key);
  }
}

// Builds a temporary item so that the type switch above can be reused. The item isn't added to the
// inventory here.
std::string MyUtil::GetItemInfo(std::string_view ItemCode) {
  const std::shared_ptr<ItemData> item = MakeNewItemData(ItemCode);
  return item ? GetItemInfo(*item) : std::string();
}

// The literals are localization keys, some of them Korean phrases, and not display text. Changing
// one breaks its lookup even if the new wording reads better.
std::string MyUtil::GetPassiveName(PassiveType type) {
  std::string_view key;
  switch (type) {
    case PassiveType::ATK: key = "ATK"; break;
    case PassiveType::DEF: key = "DEF"; break;
    case PassiveType::CRI: key = "CRI"; break;
    case PassiveType::HP: key = "HP"; break;
    case PassiveType::MaxHP: key = "MaxHP"; break;
    case PassiveType::IncMaxHP: key = "최대 HP 증가"; break;
    case PassiveType::ATKSpeed: key = "공격 속도 증가"; break;
    case PassiveType::DecBulletDamage: key = "탄막 대미지 감소"; break;
    case PassiveType::DoubleDamage: key = "추가 대미지"; break;
    case PassiveType::BossAddDamage: key = "보스 추가 대미지"; break;
    case PassiveType::IncCoin: key = "골드 획득 증가"; break;
    case PassiveType::Miss: key = "회피 확률 증가"; break;
    case PassiveType::Penetration: key = "적 방어력 관통"; break;
    case PassiveType::IncCRIDamage: key = "치명타 대미지 증가"; break;
    case PassiveType::IncATK: key = "공격력 증가"; break;
    case PassiveType::IncDEF: key = "방어력 증가"; break;
    case PassiveType::IncSkillLv: key = "추가 스킬 레벨"; break;
    default: return "No PassiveName";
  }
  return GetLocalizeTextWithKey(key);
}

// Chooses the format by exact stat name: CRI 12.5 becomes "12.5%", ATKSpeed 1.5 becomes "1.5" and
// IncSkillLv 2 becomes "+ Lv.2". A name in none of the groups gives an empty string, which the
// reforge slot view takes to mean an empty slot.
std::string MyUtil::GetPassiveValueString(std::string_view PassiveType, float Value) {
  const auto is = [PassiveType](std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      if (name == PassiveType) return true;
    return false;
  };
  if (is({"UniquePoint", "ATKSpeed"})) return engine::Format::Fixed(Value, 1);
  if (PassiveType == "HP")
    return GetLocalizeTextWithKey("회복", engine::Format::N0(SimpleScript::ConvertInt(Value)));
  if (is({"ATK", "DEF", "IncATK", "IncDEF", "IncMaxHP", "BossAddDamage"}))
    return engine::Format::N0(SimpleScript::ConvertInt(Value));
  if (is({"DoubleDamage", "IncCoin", "DecBulletDamage", "Penetration", "Miss", "CRI", "IncCRIDamage",
          "IncMoveSpeed"}))
    return engine::Format::Fixed(Value, 1) + "%";
  if (PassiveType == "IncSkillLv") return "+ Lv." + engine::Format::N0(Value);
  return {};
}

AdditivePassiveInfo MyUtil::GetAdditivePassiveInfo(const AdditivePassive& slot) {
  const Passive& p = slot._Passive;
  // Only one stat of a slot is ever shown: the first non-zero one in this order.
  const std::pair<PassiveType, float> order[] = {
      {PassiveType::DecBulletDamage, p._DecBulletDamage},
      {PassiveType::DoubleDamage, p._DoubleDamage},
      {PassiveType::IncATK, static_cast<float>(p._IncATK)},
      {PassiveType::BossAddDamage, static_cast<float>(p._BossAddDamage)},
      {PassiveType::IncCoin, p._IncCoin},
      {PassiveType::CRI, p._CRI},
      {PassiveType::IncCRIDamage, p._IncCRIDamage},
      {PassiveType::IncDEF, static_cast<float>(p._IncDEF)},
      {PassiveType::IncMaxHP, static_cast<float>(p._IncMaxHP)},
      {PassiveType::Miss, p._Miss},
      {PassiveType::IncMoveSpeed, p._IncMoveSpeed},
      {PassiveType::Penetration, p._Penetration},
      {PassiveType::IncSkillLv, static_cast<float>(p._IncSkillLv)},
  };
  for (const auto& [type, value] : order) {
    // A negative value counts as set, since only an exact zero is passed over. A slot with CRI 5
    // and Miss 2 stops at CRI and shows "5.0%".
    if (value == 0) continue;
    AdditivePassiveInfo info;
    info._PassiveName = GetPassiveName(type);
    // The formatter works on names, so the text from PassiveTypeName must match the literals in
    // GetPassiveValueString. A mismatch would leave the value blank.
    info._Value = GetPassiveValueString(PassiveTypeName(type), value);
    return info;
  }
  return {};
}

}  // namespace qv
