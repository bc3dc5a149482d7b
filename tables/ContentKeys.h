#pragma once

#include <string>
#include <string_view>

namespace qv {

// The key texts that readers build from numbers and codes for the pool, crafting, dungeon,
// delivery, league, raid, quest, achievement, secret-shop and farm tables. Numbers without a
// stated width are written in plain decimal.
class ContentKeys {
 public:
  // A draw-pool entry: the pool name and the entry number in four digits ("Gacha_010001").
  static std::string GachaEntry(std::string_view poolName, int entry);
  // "BlackSmith_Lv12": a smith level's row, and the name of that level's recipe pool.
  static std::string BlackSmith(int smithLevel);
  // "Enchant_Lv_03_01": the item level and the step (enchants done + 1), two digits each.
  static std::string Enchant(int itemLevel, int enchantCount);
  // "Shield_Lv_4": an equipment type's name and the item level.
  static std::string Evolution(std::string_view itemTypeName, int itemLevel);
  // The floor row of a tower floor: floors 1-9 "Floor_0", 57 "Floor_50", 100 "Floor_100",
  // 105 "Floor_0" again.
  static std::string DungeonFloor(int floor);
  // "Reward_200": the reward row of a floor that is a multiple of 100.
  static std::string DungeonReward(int floor);
  // "Detail_Floor_30": the entry row of a block index, with group separators from 1000 on
  // ("Detail_Floor_1,000").
  static std::string DungeonDetail(int blockIndex);
  static std::string Delivery(int level);      // "Delivery_Lv_3"
  static std::string LeagueLevel(int level);   // "League_Lv7", also the opponents' row
  static std::string LeagueRank(int band);     // "Rank_01"
  static std::string Raid(int number);         // "Raid_01"
  static std::string Quest(int number);        // "Quest_01"
  static std::string Achievement(int number);  // "Achievement_01"
  static std::string SecretShop(int number);   // "SecretShop_Item_01"
  static std::string Farm(int level);          // "Farm_Lv1"

  // number in decimal, padded with leading zeros to at least width digits.
  static std::string Digits(int number, int width);
};

}  // namespace qv
