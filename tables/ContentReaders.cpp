#include "tables/ContentReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "tables/Achievement_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Delivery_Db.h"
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

std::vector<std::string> ContentReaders::GetDeliveryWave(const std::vector<std::string>& wave,
                                                        const Delivery_DbRow& row, bool bossMap) {
  std::vector<std::string> copy = wave;
  if (wave.empty()) return copy;
  for (int i = 0; i < row._IncMonsterCount; ++i) copy.push_back(copy[static_cast<size_t>(i)]);
  if (bossMap) {
    const std::string boss = wave.back();
    std::erase(copy, boss);
    copy.push_back(boss);
  }
  return copy;
}

int ContentReaders::GetDeliveryMonsterLevel(int mapMobLevel, const Delivery_DbRow& row, int characterLevel) {
  const float added = static_cast<float>(characterLevel) * row._Add_UserLv;
  return mapMobLevel + row._Inc_Level + SaturatingInt(std::nearbyint(added));
}

std::vector<const League_DbRow*> ContentReaders::GetLeagueRankRows() {
  return Family(*TableRegistry::_League_DB, ContentKeys::LeagueRank);
}

std::vector<std::string> ContentReaders::GetRaidCodeList() {
  std::vector<std::string> codes;
  const size_t count = Family(*TableRegistry::_Raid_DB, ContentKeys::Raid).size();
  for (size_t n = 1; n <= count; ++n) codes.push_back(ContentKeys::Raid(static_cast<int>(n)));
  return codes;
}

MyUtil::MonsterStats ContentReaders::GetRaidBossStats(const Raid_DbRow& row, int raidLevel) {
  const int steps = raidLevel - 1;
  auto growth = [&](size_t i) { return i < row._Inc_Stat.size() ? row._Inc_Stat[i] : 0; };
  return {row._ATK + growth(0) * steps, row._DEF + growth(1) * steps, row._HP + growth(2) * steps};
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
  return Family(*TableRegistry::_SecretShop_DB, ContentKeys::SecretShop);
}

int ContentReaders::GetFarmMaxLv() {
  return static_cast<int>(Family(*TableRegistry::_Farm_DB, ContentKeys::Farm).size());
}

bool ContentReaders::FarmLevelUpInCoins(const Farm_DbRow& row) { return row._LevelUp_Type == "Coin"; }

}  // namespace qv
