/*
 * Builds row codes from text and numbers, then answers questions about characters, stages,
 * monsters and items from the game tables. Runs of levels, stages, maps and equipment have no
 * stored length here: the code counts up until a row is missing, so numbering in the tables must
 * have no gaps. The stage functions build on each other, from the list of a stage's maps to the
 * mob codes in their waves and on to monster rows. Bad codes give neutral results such as an empty
 * string, 0 or -1, in some cases with a log line.
 */
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "items/MyItemType.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// The parts are views into text, so they must not outlive it. Empty parts are kept: "a__b" gives
// three, and an empty text gives one empty part, so the result always has at least one element.
std::vector<std::string_view> SplitUnderscore(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find('_', start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string SixDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06d", n);
  return buffer;
}

// A whole number in plain digits; false for anything else (no sign, no blanks).
bool ReadNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so "12a" is
  // turned down only by the end check. A number too large for int is turned down by the error
  // check.
  return error == std::errc() && end == text.data() + text.size();
}

// The match is exact, including upper and lower case, so these spellings must equal the ones in
// the item table.
std::optional<MyItemType> ItemTypeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, MyItemType> kNames[] = {
      {"Weapon", MyItemType::Weapon},   {"Shield", MyItemType::Shield},     {"Accessori", MyItemType::Accessori},
      {"HpPotion", MyItemType::HpPotion}, {"Skill", MyItemType::Skill},     {"Crystal", MyItemType::Crystal},
      {"Consume", MyItemType::Consume}, {"Material", MyItemType::Material}, {"Piece", MyItemType::Piece},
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
  if (name.find("Crystal") == std::string::npos) return name;
  std::vector<std::string_view> parts = SplitUnderscore(name);
  // A name without an underscore has no second part to join, so it is used whole. Otherwise
  // "Crystal_12_3" becomes "Crystal_12", and crystals that differ only in later parts share their
  // texts.
  if (parts.size() < 2) return name;
  return std::string(parts[0]) + "_" + std::string(parts[1]);
}

// The views added to out point into the strings of wave, so the table row must stay alive while
// out is in use.
void AddWaveMobs(const std::vector<std::string>& wave, std::vector<std::string_view>& out) {
  for (const std::string& entry : wave) out.push_back(MyUtil::GetMobCodeOfWaveEntry(entry));
}

}  // namespace

// ---- Characters and skins ----------------------------------------------------------------

std::string MyUtil::GetCharDBCode(std::string_view baseCode, int level) {
  return std::string(baseCode) + "_Lv" + std::to_string(level);
}

// Keeps the first two parts and drops the rest, so a code that already has a level can be moved to
// another: "Char_01_Lv7" with level 1 gives "Char_01_Lv1". A code without an underscore gives an
// empty string.
std::string MyUtil::RebuildCharDBCode(std::string_view code, int level) {
  std::vector<std::string_view> parts = SplitUnderscore(code);
  if (parts.size() < 2) return {};
  return std::string(parts[0]) + "_" + std::string(parts[1]) + "_Lv" + std::to_string(level);
}

std::string MyUtil::GetSkinCode(std::string_view baseCode, int skinNumber) {
  return std::string(baseCode) + "_" + std::to_string(skinNumber);
}

// Returns the last level in the unbroken run from 1, or 0 when there is no row for level 1.
int MyUtil::GetCharTableMaxLevel(std::string_view baseCode) {
  int level = 0;
  while (TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level + 1))) ++level;
  return level;
}

std::vector<int> MyUtil::GetCharPassiveLevelList(std::string_view baseCode) {
  std::vector<int> levels;
  for (int level = 1;; ++level) {
    const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level));
    if (!row) return levels;
    if (!row->_GetPassive_Type.empty()) levels.push_back(level);
  }
}

// The reward stands in the row of the level being left, so from is included and to is not: going
// from 3 to 5 adds rows 3 and 4. When to is not above from, both sums are 0.
MyUtil::RewardSum MyUtil::GetLevelUpRewardSum(std::string_view baseCode, int from, int to) {
  long long coin = 0;
  long long cash = 0;
  for (int level = from; level < to; ++level) {
    const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level));
    if (!row) break;  // a level past the table pays nothing further
    coin += row->_LevelUpReward_Coin;
    cash += row->_LevelUpReward_Cash;
  }
  return {coin, cash};
}

bool MyUtil::HasNextCharLevel(std::string_view baseCode, int level) {
  return TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level + 1)) != nullptr;
}

// Reads the slot from the level 1 row whatever level unitName carries; -1 means that there is no
// such row.
int MyUtil::GetLevel1SkillSlot(std::string_view unitName) {
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(RebuildCharDBCode(unitName, 1));
  return row ? row->_Skill_Slot : -1;
}

// ---- Stages ------------------------------------------------------------------------------

std::string_view MyUtil::GetMobCodeOfWaveEntry(std::string_view entry) {
  // Without an '@', find returns npos and substr keeps the whole entry; "Mob_01@3" gives "Mob_01".
  // The result is a view into the caller's text.
  return entry.substr(0, entry.find('@'));
}

int MyUtil::GetStageCount(int theme) {
  int count = 0;
  // A stage counts as present when its map 1 has a row.
  while (TableRegistry::_Stage_DB->GetRow("Stage_" + std::to_string(theme) + "_" + std::to_string(count + 1) + "_1"))
    ++count;
  return count;
}

// Lists the maps of the stage in ascending order, whichever map the given code names:
// "Stage_2_5_3" starts again at "Stage_2_5_1". The first part is not compared with "Stage", only
// replaced by it.
std::vector<std::string> MyUtil::GetStageCodeList(std::string_view stageCode) {
  std::vector<std::string> codes;
  std::vector<std::string_view> parts = SplitUnderscore(stageCode);
  if (parts.size() < 3) {
    engine::Log::Error(std::string(stageCode) + " is not a stage code.");
    return codes;
  }
  const std::string prefix = "Stage_" + std::string(parts[1]) + "_" + std::string(parts[2]) + "_";
  for (int map = 1;; ++map) {
    std::string code = prefix + std::to_string(map);
    if (!TableRegistry::_Stage_DB->GetRow(code)) return codes;
    codes.push_back(std::move(code));
  }
}

const std::vector<std::string>& MyUtil::GetNextStageCode(std::string_view stageCode) {
  // Static because the function returns a reference, which must stay valid after the call when
  // there is no row.
  static const std::vector<std::string> kNone;
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(stageCode);
  return row ? row->_Open_StageCode : kNone;
}

// Even indexes give "Dungeon_01" and odd ones "Dungeon_02". For -3 the inner remainder is -1,
// which adding 2 turns into 1, so the number is 2.
std::string MyUtil::GetDungeonStageCode(int blockIndex) {
  int number = (blockIndex % 2 + 2) % 2 + 1;  // a negative index still names one of the two maps
  return "Dungeon_0" + std::to_string(number);
}

// Strips the difficulty part and keeps the last two digits: 3, 103 and 1003 all give 3.
int MyUtil::GetBaseTheme(int theme) { return theme % 1000 % 100; }

std::pair<std::string, std::string> MyUtil::GetStageNameKeys(std::string_view stageCode) {
  std::vector<std::string_view> parts = SplitUnderscore(stageCode);
  int theme = 0;
  if (parts.size() < 3 || !ReadNumber(parts[1], theme)) {
    engine::Log::Error(std::string(stageCode) + " is not a stage code.");
    return {};
  }
  std::string name = "Stage/Stage_" + std::to_string(GetBaseTheme(theme)) + "_" + std::string(parts[2]);
  // The larger limit has to be tested first, as 1000 and above would also pass the test for 100.
  // "Stage_103_2_1" gives "Stage/Stage_3_2" with "Normal_01"; a theme below 100 gets an empty
  // difficulty.
  std::string difficulty = theme >= 1000 ? "Hard_01" : theme >= 100 ? "Normal_01" : "";
  return {std::move(name), std::move(difficulty)};
}

// Collects the stages where a monster with this prefab appears, each named by the code of its
// first map. An unknown mob code converts to an empty name, so prefabName should not be empty.
std::vector<std::string> MyUtil::GetMonsterBookStageList(std::string_view prefabName) {
  std::vector<std::string> stages;
  const int themes = GetConfigDB()->_Theme_Count;
  for (int theme = 1; theme <= themes; ++theme) {
    for (int stage = 1;; ++stage) {
      const std::string first = "Stage_" + std::to_string(theme) + "_" + std::to_string(stage) + "_1";
      // Ends the current theme only; the outer loop goes on with the next one.
      if (!TableRegistry::_Stage_DB->GetRow(first)) break;
      for (const std::string& map : GetStageCodeList(first)) {
        // Needs no null check, because GetStageCodeList returns only codes whose row it has just
        // found.
        const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map);
        std::vector<std::string_view> mobs;
        AddWaveMobs(row->_Wave1_Mob_List, mobs);
        AddWaveMobs(row->_Wave2_Mob_List, mobs);
        bool found = false;
        for (std::string_view mob : mobs) {
          // Compares prefabs rather than mob codes, since several codes may share one prefab.
          if (ConvertMobCodeToPrefabName(mob) == prefabName) {
            found = true;
            break;
          }
        }
        if (found) {
          stages.push_back(first);
          // Leaves the map loop after the first hit, so a stage is listed once even when the
          // monster is on several of its maps.
          break;
        }
      }
    }
  }
  return stages;
}

// Adds a monster's coins once for each wave entry that names it, so repeated entries count again.
// Maps and monsters without a row add nothing.
long long MyUtil::GetStageMonsterCoinSum(const std::vector<std::string>& mapCodes) {
  long long sum = 0;
  for (const std::string& map : mapCodes) {
    const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map);
    if (!row) continue;
    std::vector<std::string_view> mobs;
    AddWaveMobs(row->_Wave1_Mob_List, mobs);
    AddWaveMobs(row->_Wave2_Mob_List, mobs);
    for (std::string_view mob : mobs)
      if (const Monster_DbRow* monster = TableRegistry::_Monster_DB->GetRow(mob)) sum += monster->_Reward_Coin;
  }
  return sum;
}

// ---- Monsters and bosses -----------------------------------------------------------------

std::string MyUtil::ConvertMobCodeToPrefabName(std::string_view mobCode) {
  const Monster_DbRow* row = TableRegistry::_Monster_DB->GetRow(mobCode);
  return row ? row->_PrefabName : std::string();
}

MyUtil::MonsterStats MyUtil::GetMonsterBattleStats(const Monster_DbRow& row, int level) {
  std::array<int, 3> growth = {0, 0, 0};
  // Growth applies only when the list has exactly three numbers, in the order attack, defence,
  // health; any other length leaves the base values at every level.
  if (row._Inc_Stat.size() == 3) growth = {row._Inc_Stat[0], row._Inc_Stat[1], row._Inc_Stat[2]};
  // Level 1 is the base row itself: with attack 10 and growth 2, level 4 gives 10 + 2 * 3 = 16.
  const int steps = level - 1;
  return {row._ATK + growth[0] * steps, row._DEF + growth[1] * steps, row._HP + growth[2] * steps};
}

// Takes a shorter growth list than GetMonsterBattleStats does: two numbers are enough here but
// give no growth there. Health is not worked out and stays 0, so the result does not serve as full
// battle values.
MyUtil::MonsterStats MyUtil::GetMonsterDangerStats(const Monster_DbRow& row, int level) {
  // A list with one number reads its defence growth as 0 instead of past its end.
  const int atkGrowth = row._Inc_Stat.size() > 0 ? row._Inc_Stat[0] : 0;
  const int defGrowth = row._Inc_Stat.size() > 1 ? row._Inc_Stat[1] : 0;
  const int steps = level - 1;
  return {row._ATK + atkGrowth * steps, row._DEF + defGrowth * steps, 0};
}

// Repeats each action as often as its weight, so A and B with weights 2 and 1 give A, A, B. A
// weight of 0 or less leaves the action out, and so does a missing weight.
std::vector<std::string> MyUtil::GetBossActionBag(const std::vector<std::string>& actions,
                                                  const std::vector<int>& weights) {
  std::vector<std::string> bag;
  for (size_t i = 0; i < actions.size() && i < weights.size(); ++i)
    for (int n = 0; n < weights[i]; ++n) bag.push_back(actions[i]);
  return bag;
}

// ---- Items -------------------------------------------------------------------------------

MyItemType MyUtil::GetItemTypeWithItemCode(std::string_view itemCode) {
  // HpPotion is also the answer for an unknown code or type name, so the caller cannot tell these
  // from a real potion except by the log.
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) {
    engine::Log::Error("아이템이 없습니다.");
    return MyItemType::HpPotion;
  }
  if (std::optional<MyItemType> type = ItemTypeFromName(row->_Type)) return *type;
  engine::Log::Error(std::string(itemCode) + ": " + row->_Type + " is not an item type.");
  return MyItemType::HpPotion;
}

std::string MyUtil::GetItemNameKey(std::string_view itemCode) {
  std::string stem = ItemTextStem(itemCode);
  // An empty stem is passed on as it is, so the caller gets an empty key and not a bare
  // "ItemList/".
  return stem.empty() ? stem : "ItemList/" + stem;
}

std::string MyUtil::GetItemInfoKey(std::string_view itemCode) {
  std::string stem = ItemTextStem(itemCode);
  return stem.empty() ? stem : "ItemList/Info_" + stem;
}

// The level is the last digit of the second part: "Crystal_23" gives 3. A result of 0 can mean a
// bad code or a number ending in 0.
int MyUtil::GetCrystalLevel(std::string_view crystalCode) {
  std::vector<std::string_view> parts = SplitUnderscore(crystalCode);
  int number = 0;
  if (parts.size() < 2 || !ReadNumber(parts[1], number)) {
    engine::Log::Error(std::string(crystalCode) + " is not a crystal code.");
    return 0;
  }
  return number % 10;
}

std::vector<std::string> MyUtil::GetEquipmentCodeList(std::string_view family) {
  std::vector<std::string> codes;
  for (int n = 1;; ++n) {
    // The number is padded to six digits to match the row codes, as in "Weapon_000001".
    std::string code = std::string(family) + "_" + SixDigits(n);
    // The first missing number ends the family: the normal end, not a fault.
    if (!TableRegistry::_Item_DB->FindRow(code)) return codes;
    codes.push_back(std::move(code));
  }
}

// Appends to the three lists without clearing them, so calling it again with the same lists
// doubles their content.
void MyUtil::SetAllEquipmentList(std::vector<std::string>& allWeaponList, std::vector<std::string>& allShieldList,
                                 std::vector<std::string>& allAccessoriList) {
  for (std::string& code : GetEquipmentCodeList("Weapon")) allWeaponList.push_back(std::move(code));
  for (std::string& code : GetEquipmentCodeList("Shield")) allShieldList.push_back(std::move(code));
  for (std::string& code : GetEquipmentCodeList("Accessori")) allAccessoriList.push_back(std::move(code));
}

}  // namespace qv
