#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Config_DbRow;

// Shared static game rules; each function belongs to the subsystem whose rules it carries.
// Keep to your own section so parallel additions do not collide; define the functions in a
// .cpp of your own (core/MyUtil_<Topic>.cpp).
class MyUtil {
 public:
  // Configuration.
  // The configuration row "Config_01", or null (with the lookup's error line).
  static const Config_DbRow* GetConfigDB();

  // Characters, skins, stages, monsters, bosses, items and item scores.

  // Draw pools, crafting, crystals, dungeon, delivery, league, raid, quests, achievements,
  // secret shop and farm.
  // A draw pool's entries from 0001 to the first missing key (that key logs once): what each
  // entry gives and its weight, in entry order; a name without entries gives empty lists.
  static std::vector<std::string> GetGachaItemCodeList(std::string_view poolName);
  static std::vector<float> GetGachaItemProbabilityList(std::string_view poolName);
  // The highest smith level: the last of "BlackSmith_Lv1", "BlackSmith_Lv2", ... that has a row.
  static int GetBlackSmithMaxLv();
  // Full stamina and BP-stone cap of a smith level; level 0 reads as level 1. A level without a
  // row gives 0.
  static int GetBlackSmithStamina(int smithLevel);
  static int MaxBPCount(int smithLevel);
  // The enchant step of an item of that level with that many enchants ("Enchant_Lv_03_01").
  static std::string GetEnchantDBCode(int itemLevel, int enchantCount);
  // The floor row of a tower floor ("Floor_50" for floor 57).
  static std::string GetDungeonDBCode(int floor);
  // The top league level: the number before the first "League_Lv" key without a row.
  static int GetMaxLeagueLv();
  // A league level kept between 1 and the top level.
  static int CheckLeagueLevel(int leagueLevel);
  // The number of quest rows from "Quest_01" without a gap.
  static int GetQuestDBCount();
  // The secret-shop price of an item code from the first row that sells it: positive in cash,
  // negative in tickets; 99999 when no row sells it.
  static int GetSecretShopGoodsCost(std::string_view itemCode);
  // Units per purchase from the first row that sells it; 1 when none does.
  static int GetSecretShopGoodsCount(std::string_view itemCode);
};

}  // namespace qv
