#include "tables/ContentReaders.h"

#include <cmath>
#include <limits>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "tables/Achievement_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Dungeon_DB.h"
#include "tables/Farm_Db.h"
#include "tables/League_Db.h"
#include "tables/Raid_Db.h"
#include "tables/SecretShop_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// A float turned into an int without overflow; NaN gives 0.
int SaturatingInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

int ContentReaders::GachaTicketCount(float weight) {
  // The product is kept in a float on purpose: the weights are single precision in the game.
  const float hundredths = weight * 100.0f;
  const float rounded = std::nearbyint(hundredths);  // half to even in the default rounding mode
  return std::max(SaturatingInt(rounded), 1);
}

std::string ContentReaders::EvolutionPool(std::string_view evolutionKey) { return "Evol_" + std::string(evolutionKey); }

std::string ContentReaders::CrystalMergePool(std::string_view crystalCode) {
  return "Crystal_Merge_" + ContentKeys::Digits(MyUtil::GetCrystalLevel(crystalCode), 2);
}

std::string ContentReaders::DungeonRewardPool(int floor) {
  const std::string key = floor % 100 == 0 ? ContentKeys::DungeonReward(floor) : ContentKeys::DungeonFloor(floor);
  const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->GetRow(key);
  return row ? row->_Gacha_Code : std::string(kDungeonFallbackPool);
}

std::string ContentReaders::DungeonNeedStageCode(int blockIndex) {
  const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->GetRow(ContentKeys::DungeonDetail(blockIndex));
  return row ? row->_Need_StageCode : std::string();
}

std::vector<const League_DbRow*> ContentReaders::GetLeagueRankRows() {
  std::vector<const League_DbRow*> rows;
  for (int n = 1;; ++n) {
    const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueRank(n));
    if (!row) return rows;
    rows.push_back(row);
  }
}

std::vector<std::string> ContentReaders::GetRaidCodeList() {
  std::vector<std::string> codes;
  for (int n = 1;; ++n) {
    std::string key = ContentKeys::Raid(n);
    if (!TableRegistry::_Raid_DB->GetRow(key)) return codes;
    codes.push_back(std::move(key));
  }
}

std::string ContentReaders::QuestDrawKey(int n, int smithLevel) {
  std::string key = ContentKeys::Quest(n);
  if (key == "Quest_08" && smithLevel >= MyUtil::GetBlackSmithMaxLv()) return ContentKeys::Quest(12);
  return key;
}

std::vector<std::string> ContentReaders::GetQuestDrawKeys(int smithLevel) {
  std::vector<std::string> keys;
  const int count = MyUtil::GetQuestDBCount();
  for (int n = 1; n < count; ++n) keys.push_back(QuestDrawKey(n, smithLevel));
  return keys;
}

std::vector<std::string> ContentReaders::GetNewAchievementCodes(size_t savedCount) {
  std::vector<std::string> codes;
  const size_t count = TableRegistry::_Achievement_DB->Rows.size();
  for (size_t k = savedCount + 1; k <= count; ++k) codes.push_back(ContentKeys::Achievement(static_cast<int>(k)));
  return codes;
}

int ContentReaders::SecretShopEntryCount(float probability) {
  // Single precision as in the game: 0.29 gives 29 entries, 0.53 only 52.
  const float hundredths = probability * 100.0f;
  return std::max(SaturatingInt(std::trunc(hundredths)), 0);
}

std::vector<const SecretShop_DbRow*> ContentReaders::GetSecretShopRows() {
  std::vector<const SecretShop_DbRow*> rows;
  for (int n = 1;; ++n) {
    const SecretShop_DbRow* row = TableRegistry::_SecretShop_DB->GetRow(ContentKeys::SecretShop(n));
    if (!row) return rows;
    rows.push_back(row);
  }
}

int ContentReaders::GetFarmMaxLv() {
  int n = 1;
  while (TableRegistry::_Farm_DB->GetRow(ContentKeys::Farm(n))) ++n;
  return n - 1;
}

}  // namespace qv
