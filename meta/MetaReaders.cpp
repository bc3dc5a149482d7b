/*
 * Answers table questions for the daily quests, the achievements and the farm: numbers go in, and
 * ContentKeys turns them into the row keys that callers look up, with no state kept between calls.
 */
#include "meta/MetaReaders.h"

#include "core/MyUtil.h"
#include "tables/Achievement_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Farm_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

std::string MetaReaders::QuestDrawKey(int n, int smithLevel) {
  std::string key = ContentKeys::Quest(n);
  if (key == "Quest_08" && smithLevel >= MyUtil::GetBlackSmithMaxLv()) return ContentKeys::Quest(12);
  return key;
}

std::vector<std::string> MetaReaders::GetQuestDrawKeys(int smithLevel) {
  std::vector<std::string> keys;
  const int count = MyUtil::GetQuestDBCount();
  for (int n = 1; n < count; ++n) keys.push_back(QuestDrawKey(n, smithLevel));
  return keys;
}

std::vector<std::string> MetaReaders::GetNewAchievementCodes(size_t savedCount) {
  std::vector<std::string> codes;
  const size_t count = TableRegistry::_Achievement_DB->Rows.size();
  // Codes count from 1, so the first one lacking has number savedCount + 1: 3 saved of 5 rows give
  // numbers 4 and 5, and 5 or more saved give an empty list.
  for (size_t k = savedCount + 1; k <= count; ++k)
    codes.push_back(ContentKeys::Achievement(static_cast<int>(k)));
  return codes;
}

int MetaReaders::GetFarmMaxLv() {
  return static_cast<int>(ContentReaders::Family(*TableRegistry::_Farm_DB, ContentKeys::Farm).size());
}

bool MetaReaders::FarmLevelUpInCoins(const Farm_DbRow& row) { return row._LevelUp_Type == "Coin"; }

}  // namespace qv
