/*
 * Computes the numbers behind a fight and a character: damage and hit rules, rebuilt stats, power
 * scores and the public profile. SetCharStat rebuilds _PassiveData from the level row, skins and
 * equipment, and the damage and battle-point rules read that result, so it must be current before
 * they run. ReloadCharStat does this for the whole roster, and AddNewChar ends with it. The saved
 * record is reached through OwnerRecord and CharAt, which log a failure and return null.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "battle/CharLevelStats.h"
#include "battle/UniquePointScore.h"
#include "combat/CharSkillType.h"
#include "combat/Passive.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "items/ItemData.h"
#include "online/ServerPlayer.h"
#include "shops/CharData.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// Integer stats are summed wide and brought back within 32 bits: a damaged save or a foreign
// profile may hold values whose sum a 32-bit integer cannot carry.
int ToInt32(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Base plus increase, widened before the addition so that two large 32-bit values cannot overflow.
std::int64_t Attack(const Passive& p) { return static_cast<std::int64_t>(p._ATK) + p._IncATK; }
std::int64_t Defence(const Passive& p) { return static_cast<std::int64_t>(p._DEF) + p._IncDEF; }

// The damage floor of "Config_01": below the threshold _Min_Damage[0], a fresh roll of the
// range text _Min_Damage[1]. A row without a readable pair applies no floor (logged).
int WithMinDamage(std::int64_t damage) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config) return ToInt32(damage);
  const std::vector<std::string>& minDamage = config->_Min_Damage;
  int threshold = 0;
  bool readable = minDamage.size() >= 2;
  if (readable) {
    const std::string& text = minDamage[0];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threshold);
    // The number must fill the whole text: an empty text, a leading blank or a tail as in 12a
    // makes the pair unreadable.
    readable = !text.empty() && error == std::errc() && end == text.data() + text.size();
  }
  if (!readable) {
    engine::Log::Error("Config_01 _Min_Damage is not a threshold and a range; no damage floor");
    return ToInt32(damage);
  }
  // A negative damage, from a defence above the attack, lands here too when the threshold is 0 or
  // more.
  if (damage < threshold) return SimpleScript::RangeConvertToInt(minDamage[1]);
  return ToInt32(damage);
}

QVUserData* OwnerRecord(const char* caller) {
  if (!UserMgr::Singleton) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no record owner");
    return nullptr;
  }
  return &UserMgr::Singleton->_QVUserData;
}

std::shared_ptr<CharData> CharAt(const QVUserData& record, std::int64_t index, const char* caller) {
  // The index is compared in 64 bits, so a bad saved value cannot wrap into range; a null entry
  // counts as missing.
  if (index < 0 || index >= static_cast<std::int64_t>(record._CharList.size()) ||
      !record._CharList[static_cast<std::size_t>(index)]) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no character at index " + std::to_string(index) +
                       " of " + std::to_string(record._CharList.size()));
    return nullptr;
  }
  return record._CharList[static_cast<std::size_t>(index)];
}

}  // namespace

// ---- Stat, power and damage rules --------------------------------------------------------

int MyUtil::GetMaxHP(const CharData& Data) {
  return ToInt32(static_cast<std::int64_t>(Data._PassiveData._MaxHP) + Data._PassiveData._IncMaxHP);
}

int MyUtil::GetMinATK(const CharData& Data) {
  // The low end of the damage roll is nine tenths of the attack: with 200, GetDamage rolls from
  // 180 to 200.
  return SimpleScript::ConvertInt(static_cast<float>(Attack(Data._PassiveData)) * 0.9f);
}

int MyUtil::GetDamage(const CharData& Atker, const CharData& Target, MyCharType TargetType) {
  const Passive& atker = Atker._PassiveData;
  std::int64_t damage = engine::Random::RangeInclusive(GetMinATK(Atker), ToInt32(Attack(atker)));
  if ((TargetType == MyCharType::Boss || TargetType == MyCharType::RaidBoss) && atker._BossAddDamage >= 1)
    damage += atker._BossAddDamage;
  const std::int64_t defence = Defence(Target._PassiveData);
  // Penetration is the percentage of the defence that is ignored. A roll of 190 against defence
  // 100 with penetration 30 pierces 30, so 70 is taken off and 120 remains.
  const int pierced = SimpleScript::ConvertInt(static_cast<float>(defence) * atker._Penetration * 0.01f);
  damage -= defence - pierced;
  return WithMinDamage(damage);
}

int MyUtil::GetCriticalDamage(const CharData& Atker, int Damage) {
  const Passive& atker = Atker._PassiveData;
  if (atker._CRI <= 0) return 0;
  if (!SimpleScript::CheckProbability(atker._CRI)) return 0;
  // A critical hit is worth one and a half times the damage plus the bonus in percent: with a
  // bonus of 50 the factor is 2.0 and 120 becomes 240. The 0 returned above stands for no critical
  // hit.
  const float factor = atker._IncCRIDamage * 0.01f + 1.5f;
  return WithMinDamage(SimpleScript::ConvertInt(static_cast<float>(Damage) * factor));
}

bool MyUtil::CheckHitTargetType(MyCharType TargetType, MyCharType MyType) {
  using T = MyCharType;
  // The order matters: pets are ruled out before the free-for-all case, which in turn must precede
  // the same-kind test, or such units could not hit one another. The pairs below are directional:
  // a Monster cannot hit a Hero, yet a Hero can hit a Monster.
  if (TargetType == T::Pet) return false;
  if (MyType == T::FreeForAll) return true;
  if (MyType == TargetType) return false;
  if (MyType == T::Monster && (TargetType == T::Hero || TargetType == T::Boss)) return false;
  if (MyType == T::Boss && TargetType == T::Monster) return false;
  if (MyType == T::Player && TargetType == T::Hero) return false;
  if (MyType == T::Hero && TargetType == T::Player) return false;
  return true;
}

Passive MyUtil::GetCharPassiveDB(std::string_view CharCode) { return CharLevelStats::Of(CharCode); }

Passive MyUtil::GetSkinPassive(std::string_view SkinCode) { return CharLevelStats::OfSkin(SkinCode); }

void MyUtil::SetCharStat(CharData* MyCharData, std::string_view CharCode) {
  if (!MyCharData) return;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(CharCode);
  if (!row) return;  // the lookup has logged the key; the character keeps its stats
  CharData& character = *MyCharData;
  character._SkillSlot = row->_Skill_Slot;
  // A fresh assignment, not an addition, so repeated calls do not pile bonuses up. The skins and
  // equipment below add onto it and must come later.
  character._PassiveData = GetCharPassiveDB(CharCode);
  // The level row's base HP, without bonuses; ReloadCharStat overwrites it with the full maximum
  // afterwards.
  character._HP = row->_MaxHP;
  // Every owned skin counts, worn or not.
  for (const std::string& skin : character._Skin)
    character._PassiveData = character._PassiveData + GetSkinPassive(skin);
  for (const std::shared_ptr<EquipItemData>& entry : character._Equip_Item) {
    if (!entry) continue;
    const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(entry->_UniqueId);
    if (!item) continue;
    // Works on a copy, so the inventory item keeps its own values. Attack, defence and _IncMaxHP
    // are then replaced, not added to: an enchant of 5 and an item value of 20 give 25 whatever
    // the copy held.
    Passive contribution = item->_PassiveData.Clone();
    contribution._ATK =
        ToInt32(static_cast<std::int64_t>(item->_EnchantATK) + GetItemPassiveValue("ATK", *item));
    contribution._DEF =
        ToInt32(static_cast<std::int64_t>(item->_EnchantDEF) + GetItemPassiveValue("DEF", *item));
    // Equipment hit points always land in _IncMaxHP.
    contribution._IncMaxHP =
        ToInt32(static_cast<std::int64_t>(item->_EnchantMaxHP) + GetItemPassiveValue("IncMaxHP", *item));
    // Added after the replacements above, which would otherwise wipe out what the slots bring in
    // attack, defence and _IncMaxHP.
    for (const AdditivePassive& slot : item->_AdditivePassive) contribution = contribution + slot._Passive;
    character._PassiveData = character._PassiveData + contribution;
  }
  character._Equip_Skill.clear();
  // The row's one skill fills the slots: with 3 slots the list holds its code three times.
  for (int i = 0; i < row->_Skill_Slot; ++i) character._Equip_Skill.push_back(row->_Skill_Code);
}

void MyUtil::ReloadCharStat() {
  QVUserData* record = OwnerRecord("ReloadCharStat");
  if (!record) return;
  const Config_DbRow* config = GetConfigDB();
  for (const std::shared_ptr<CharData>& character : record->_CharList) {
    if (!character) continue;
    // Raises a low cap to the default and leaves a higher one: with a default of 50, 30 becomes 50
    // and 60 stays. It comes before the experience reset, so a character at its old cap who gains
    // room keeps the experience.
    if (config && character->_MaxLv <= config->_Default_CharMaxLv)
      character->_MaxLv = config->_Default_CharMaxLv;
    if (character->_Level == character->_MaxLv) character->_Exp = 0;
    SetCharStat(character.get(), character->GetCharDBCode());
    // Refills the character to the new maximum, bonuses included, so a reload also heals.
    character->_HP = GetMaxHP(*character);
  }
}

float MyUtil::GetUniquePointWithPassive(const Passive& MyPassive) {
  const Config_DbRow* config = GetConfigDB();
  return UniquePointScore::OfBundle(MyPassive, config ? config->_NoBuff_EquipmentValue : 0.0f);
}

float MyUtil::GetCurrentCharDataUniquePoint() {
  const std::shared_ptr<CharData> current = GetCurrentCharData();
  if (!current) return 0;
  // Starts from the level row's stats instead of _PassiveData, which includes the equipment; the
  // items scored below would count twice otherwise. Skins stay out of the score, and rounding
  // waits until the end.
  float score = GetUniquePointWithPassive(GetCharPassiveDB(current->GetCharDBCode()));
  for (const std::shared_ptr<EquipItemData>& entry : current->_Equip_Item) {
    if (!entry) continue;
    score += GetUniquePointWithItemData(GetItemDataWithUniqueID(entry->_UniqueId).get());
  }
  return SimpleScript::RoundToTenth(score);
}

int MyUtil::ConvertBattlePoint(const CharData& MyCharData) {
  const Passive& p = MyCharData._PassiveData;
  // Attack weighs three times as much as defence: 100 and 50 give 350, squared 122500, over 100 a
  // score of 1225.
  const std::int64_t s = 3 * Attack(p) + Defence(p);
  // Beyond this the square over 100 leaves 32 bits anyway (and would leave 64 in the square).
  constexpr std::int64_t kLargest = 1000000;
  if (s > kLargest || s < -kLargest) return std::numeric_limits<int>::max();
  return ToInt32(s * s / 100);
}

float MyUtil::GetSkillValueWithIncSkillLv(CharSkillType SkillType, int SkillLv) {
  std::string_view itemCode;
  switch (SkillType) {
    case CharSkillType::OneShot: itemCode = "Item_000050"; break;
    case CharSkillType::AtkSpeedUp: itemCode = "Item_000051"; break;
    case CharSkillType::ChainAttack: itemCode = "Item_000052"; break;
    default: return 0;
  }
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) return 0;
  // A skill level adds 0.2 to the item row's base value: level 3 adds 0.6, level 0 leaves the
  // base.
  return static_cast<float>(SkillLv) * 0.2f + row->_Etc_Value;
}

int MyUtil::GetCharSkillLv() {
  const std::shared_ptr<CharData> current = GetCurrentCharData();
  return current ? current->_PassiveData._IncSkillLv : 0;
}

// ---- Character operations and public profile ---------------------------------------------

std::shared_ptr<CharData> MyUtil::GetCurrentCharData() {
  const QVUserData* record = OwnerRecord("GetCurrentCharData");
  if (!record) return nullptr;
  return CharAt(*record, record->_CurrentCharIndex, "GetCurrentCharData");
}

std::string MyUtil::GetCurrentCharDBCode() {
  const std::shared_ptr<CharData> current = GetCurrentCharData();
  return current ? current->GetCharDBCode() : std::string();
}

int MyUtil::GetCurrentMaxExp() {
  const std::string code = GetCurrentCharDBCode();
  if (code.empty()) return 0;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(code);
  return row ? row->_MaxExp : 0;
}

std::shared_ptr<CharData> MyUtil::GetCharDataWithCharBaseCode(std::string_view CharBaseCode) {
  const QVUserData* record = OwnerRecord("GetCharDataWithCharBaseCode");
  if (!record) return nullptr;
  // Returns the record's own object, not a copy, so changes through it reach the roster. A code
  // without a match gives null without a log line.
  for (const std::shared_ptr<CharData>& character : record->_CharList)
    if (character && character->_CharBaseCode == CharBaseCode) return character;
  return nullptr;
}

std::string MyUtil::GetCharName(const CharData& sender) { return GetLocalizeTextWithKey(sender._Name); }

void MyUtil::AddNewChar(std::string_view CharBaseCode) {
  QVUserData* record = OwnerRecord("AddNewChar");
  if (!record) return;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(GetCharDBCode(CharBaseCode, 1));
  if (!row) return;  // the lookup has logged it: a character without level rows cannot be played
  const Config_DbRow* config = GetConfigDB();
  auto character = std::make_shared<CharData>();
  character->_SkillSlot = row->_Skill_Slot;
  character->_CharBaseCode = std::string(CharBaseCode);
  character->_Exp = 0;
  character->_Level = 1;
  character->_Name = row->_Name;
  character->_Skin.push_back(GetSkinCode(CharBaseCode, 0));
  character->_MaxLv = config ? config->_Default_CharMaxLv : 0;
  record->_CharList.push_back(std::move(character));
  // Fills the stats and HP not set above, with the first skin already counted; as it covers the
  // whole roster, the other characters are refilled as well.
  ReloadCharStat();
}

std::shared_ptr<ServerPlayer> MyUtil::GetServerPlayerWithCharDataIndex(int Index) {
  const QVUserData* record = OwnerRecord("GetServerPlayerWithCharDataIndex");
  if (!record) return nullptr;
  const std::shared_ptr<CharData> source = CharAt(*record, Index, "GetServerPlayerWithCharDataIndex");
  if (!source) return nullptr;
  const std::shared_ptr<CharData> c = source->Clone();
  auto p = std::make_shared<ServerPlayer>();
  const MyLeagueData& league = record->_MyLeagueData;
  p->RankPoint = GetLeagueRankPoint();
  p->Lv = c->_Level;
  p->TitleCode = league._TitleCode;
  p->_UniqueID = record->_UniqueId;
  p->SkinCode = c->GetCharCode();
  p->Nick = record->_Nick;
  p->Passive = c->_PassiveData.Clone();
  for (const std::shared_ptr<EquipItemData>& entry : c->_Equip_Item) {
    if (!entry) continue;
    // A reference to an item no longer in the inventory has nothing to show.
    const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(entry->_UniqueId);
    if (std::shared_ptr<ServerEquipItemData> worn = ConvertItemDataToServerEquipItemData(item.get()))
      p->EquipItemData.push_back(std::move(worn));
  }
  p->_PlayTime = record->_PlayTime;
  return p;
}

std::shared_ptr<ServerEquipItemData> MyUtil::ConvertItemDataToServerEquipItemData(const ItemData* Data) {
  if (!Data) return nullptr;
  auto entry = std::make_shared<ServerEquipItemData>();
  entry->ItemCode = Data->_ItemCode;
  entry->EnchantCount = Data->_EnchantCount;
  // Crystals go into the profile as item codes in slot order; their stat values are left out.
  for (const AdditivePassive& slot : Data->_AdditivePassive) entry->CrystalList.push_back(slot._ItemCode);
  return entry;
}

}  // namespace qv
