#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv {

class Farm_DbRow;

// Table-side rules of the daily quests, the achievements and the farm.
class MetaReaders {
 public:
  // The quest row that the daily draw of number n reads: "Quest_" + n, except that "Quest_08"
  // becomes "Quest_12" once the smith has reached the top level.
  static std::string QuestDrawKey(int n, int smithLevel);
  // Every key the daily draw can give: numbers 1 to the quest count - 1, the last row being
  // reached only through the swap above.
  static std::vector<std::string> GetQuestDrawKeys(int smithLevel);
  // The achievement codes that a saved list of savedCount entries lacks, up to the row count.
  static std::vector<std::string> GetNewAchievementCodes(size_t savedCount);
  // The farm's top level: the number before the first "Farm_Lv" key without a row.
  static int GetFarmMaxLv();
  // The farm level-up is paid in coins for exactly "Coin", in cash for any other text.
  static bool FarmLevelUpInCoins(const Farm_DbRow& row);
};

}  // namespace qv
