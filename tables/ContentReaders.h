#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyUtil.h"

namespace qv {

class Delivery_DbRow;
class Farm_DbRow;
class League_DbRow;
class Raid_DbRow;
class SecretShop_DbRow;

// Table-side rules of the pool, crystal, dungeon, league, raid, quest, achievement, secret-shop
// and farm tables that the later subsystems build on. Walks end at the first key without a
// row, which writes the lookup's one error line.
class ContentReaders {
 public:
  // The rows of a numbered family in number order, from number 1 up to the first key without
  // a row; keyOf builds the key of a number.
  template <typename Table, typename KeyOf>
  static std::vector<const typename Table::Row*> Family(const Table& table, KeyOf keyOf) {
    std::vector<const typename Table::Row*> rows;
    for (int n = 1;; ++n) {
      const typename Table::Row* row = table.GetRow(keyOf(n));
      if (!row) return rows;
      rows.push_back(row);
    }
  }

  // Pool names built from codes.
  static constexpr std::string_view kPremiumPool = "Gacha_01";
  static constexpr std::string_view kAdBoxPool = "UnityAdsBox_01";
  static constexpr std::string_view kMakeEquipmentPool = "MakeEquipment_01";
  static constexpr std::string_view kRevaluePool = "Revalue_01";
  static constexpr std::string_view kDungeonFallbackPool = "Dungeon_Floor_07";

  // Draw tickets of a pool entry: its weight times 100, taken in single precision and rounded
  // half to even, at least 1 (a weight of 0, a negative one or a cell that failed gives 1).
  static int GachaTicketCount(float weight);
  // "Evol_" + an evolution key ("Evol_Shield_Lv_2").
  static std::string EvolutionPool(std::string_view evolutionKey);
  // "Crystal_Merge_" + the crystal level (MyUtil::GetCrystalLevel) in two digits.
  static std::string CrystalMergePool(std::string_view crystalCode);
  // The pool of a tower clear after floor F: the "Reward_" row of a multiple of 100, else the
  // floor row's pool, and "Dungeon_Floor_07" when that row does not exist.
  static std::string DungeonRewardPool(int floor);
  // The stage that must be open before a tower block may be entered; empty when the block has
  // no entry row (the check passes).
  static std::string DungeonNeedStageCode(int blockIndex);

  // The monsters of a delivery run's wave: a copy of the wave lengthened by the row's
  // _IncMonsterCount, repeating its items from the first on (over the added ones too when the
  // wave is shorter). On a boss map the boss, the wave's last item, is then taken out and put
  // back once at the end. a, b, c with 5 more: a, b, c, a, b, c, a, b; on a boss map
  // a, b, a, b, a, b, c.
  static std::vector<std::string> GetDeliveryWave(const std::vector<std::string>& wave, const Delivery_DbRow& row,
                                                  bool bossMap);
  // A delivery monster's level: the map's level + _Inc_Level + the character's level times
  // _Add_UserLv, rounded half to even.
  static int GetDeliveryMonsterLevel(int mapMobLevel, const Delivery_DbRow& row, int characterLevel);

  // The season-reward bands from "Rank_01" on.
  static std::vector<const League_DbRow*> GetLeagueRankRows();
  // The raid boss codes from "Raid_01" on.
  static std::vector<std::string> GetRaidCodeList();
  // A raid boss's attack, defence and hit points at a raid level: each grows by its
  // _Inc_Stat entry per level above 1.
  static MyUtil::MonsterStats GetRaidBossStats(const Raid_DbRow& row, int raidLevel);

  // The quest row that the daily draw of number n reads: "Quest_" + n, except that "Quest_08"
  // becomes "Quest_12" once the smith has reached the top level.
  static std::string QuestDrawKey(int n, int smithLevel);
  // Every key the daily draw can give: numbers 1 to the quest count - 1, the last row being
  // reached only through the swap above.
  static std::vector<std::string> GetQuestDrawKeys(int smithLevel);

  // The achievement codes that a saved list of savedCount entries lacks, up to the row count.
  static std::vector<std::string> GetNewAchievementCodes(size_t savedCount);

  // Pool entries of a secret-shop row: trunc(weight × 100) in single precision, none below 0.01.
  static int SecretShopEntryCount(float probability);
  // The secret-shop rows from "SecretShop_Item_01" on.
  static std::vector<const SecretShop_DbRow*> GetSecretShopRows();

  // The farm's top level: the number before the first "Farm_Lv" key without a row.
  static int GetFarmMaxLv();
  // The farm level-up is paid in coins for exactly "Coin", in cash for any other text.
  static bool FarmLevelUpInCoins(const Farm_DbRow& row);
};

}  // namespace qv
