#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Config_DbRow;
class Monster_DbRow;
enum class MyItemType : int;  // items/MyItemType.h

// Shared static game rules; each function belongs to the subsystem whose rules it carries.
// Keep to your own section so parallel additions do not collide; define the functions in a
// .cpp of your own (core/MyUtil_<Topic>.cpp).
class MyUtil {
 public:
  // Configuration.
  // The configuration row "Config_01", or null (with the lookup's error line).
  static const Config_DbRow* GetConfigDB();

  // Characters, skins, stages, monsters, bosses, items and item scores.
  // (core/MyUtil_CharsStagesItems.cpp) Codes may come from outside data (a restored record,
  // other players' profiles): these only build table keys, never file paths.

  // "Char_01", 5 -> "Char_01_Lv5".
  static std::string GetCharDBCode(std::string_view baseCode, int level);
  // The level row of any code of a character (skin code, row key, unit object name): its first
  // two "_" parts, "_Lv" and the level; empty when the code has fewer than two parts.
  static std::string RebuildCharDBCode(std::string_view code, int level);
  // "Char_01", 2 -> "Char_01_2".
  static std::string GetSkinCode(std::string_view baseCode, int skinNumber);
  // Levels 1, 2, ... up to the first missing row (which logs once): the last level found,
  // 0 when even level 1 is missing.
  static int GetCharTableMaxLevel(std::string_view baseCode);
  // The levels of the same walk whose row grants a level passive, in order.
  static std::vector<int> GetCharPassiveLevelList(std::string_view baseCode);
  // Coins and cash paid for rising from level `from` to `to`: rows from .. to - 1.
  struct RewardSum {
    long long coin = 0;
    long long cash = 0;
    bool operator==(const RewardSum&) const = default;
  };
  static RewardSum GetLevelUpRewardSum(std::string_view baseCode, int from, int to);
  // True when the row of level + 1 exists (the panel shows the maximum otherwise).
  static bool HasNextCharLevel(std::string_view baseCode, int level);
  // The unit AI's probe: _Skill_Slot of the level-1 row rebuilt from a unit's object name,
  // or -1 when there is none (every unit that is not a character; the lookup logs it).
  static int GetLevel1SkillSlot(std::string_view unitName);

  // The mob code of a wave entry: the text before the first "@".
  static std::string_view GetMobCodeOfWaveEntry(std::string_view entry);
  // Stages 1, 2, ... of a theme while "Stage_<theme>_<s>_1" has a row.
  static int GetStageCount(int theme);
  // The map codes of the stage that `stageCode` belongs to, from map 1 while the row exists.
  static std::vector<std::string> GetStageCodeList(std::string_view stageCode);
  // The stages that the first clear of a stage opens (its map-1 row's list; empty without row).
  static const std::vector<std::string>& GetNextStageCode(std::string_view stageCode);
  // Tower block i plays "Dungeon_01" on even and "Dungeon_02" on odd blocks.
  static std::string GetDungeonStageCode(int blockIndex);
  // Base theme 1..4 of a theme number (1, 101 and 1001 give 1).
  static int GetBaseTheme(int theme);
  // Localisation keys of a stage's name: "Stage/Stage_<base>_<stage>" and "Normal_01",
  // "Hard_01" or empty for an easy stage.
  static std::pair<std::string, std::string> GetStageNameKeys(std::string_view stageCode);
  // Map-1 codes of the easy stages (themes 1 to Config _Theme_Count) whose waves hold a
  // monster of this template name.
  static std::vector<std::string> GetMonsterBookStageList(std::string_view prefabName);
  // Sum of the kill coins of every wave entry of the given maps.
  static long long GetStageMonsterCoinSum(const std::vector<std::string>& mapCodes);

  // The template name of a mob code, or empty when the code has no row.
  static std::string ConvertMobCodeToPrefabName(std::string_view mobCode);
  struct MonsterStats {
    int atk = 0;
    int def = 0;
    int hp = 0;
    bool operator==(const MonsterStats&) const = default;
  };
  // Attack, defence and hit points of a monster at a level, as the battle builds them: growth
  // only from a growth list of exactly three numbers.
  static MonsterStats GetMonsterBattleStats(const Monster_DbRow& row, int level);
  // Attack and defence of the stage list's danger estimate (hp stays 0): growth whenever the
  // list has numbers, a missing number counting 0.
  static MonsterStats GetMonsterDangerStats(const Monster_DbRow& row, int level);
  // One band's bag: each action as many times as its weight; weights of 0 or less and
  // actions without a weight add none.
  static std::vector<std::string> GetBossActionBag(const std::vector<std::string>& actions,
                                                   const std::vector<int>& weights);

  // The item's kind by code; a code without a row, or a kind text that names no kind, logs
  // and answers HpPotion.
  static MyItemType GetItemTypeWithItemCode(std::string_view itemCode);
  // Localisation keys of an item's name and description ("ItemList/" and "ItemList/Info_" +
  // its sprite name; a crystal's first two parts). Empty for the empty code; a code without a
  // row logs and gives empty.
  static std::string GetItemNameKey(std::string_view itemCode);
  static std::string GetItemInfoKey(std::string_view itemCode);
  // Crystal level: the number after the first "_", modulo 10 ("Crystal_010203" gives 3).
  static int GetCrystalLevel(std::string_view crystalCode);
  // family + "_" + n in six digits for n = 1, 2, ... up to the first missing row.
  static std::vector<std::string> GetEquipmentCodeList(std::string_view family);
  // Appends the three families' codes to the record owner's lists.
  static void SetAllEquipmentList(std::vector<std::string>& allWeaponList, std::vector<std::string>& allShieldList,
                                  std::vector<std::string>& allAccessoriList);

  // Draw pools, crafting, crystals, dungeon, delivery, league, raid, quests, achievements,
  // secret shop and farm.
};

}  // namespace qv
