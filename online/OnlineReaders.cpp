#include "online/OnlineReaders.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/League_Db.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

std::vector<const League_DbRow*> OnlineReaders::GetLeagueRankRows() {
  return ContentReaders::Family(*TableRegistry::_League_DB, ContentKeys::LeagueRank);
}

std::vector<std::string> OnlineReaders::GetRaidCodeList() {
  std::vector<std::string> codes;
  const size_t count = ContentReaders::Family(*TableRegistry::_Raid_DB, ContentKeys::Raid).size();
  for (size_t n = 1; n <= count; ++n) codes.push_back(ContentKeys::Raid(static_cast<int>(n)));
  return codes;
}

MyUtil::MonsterStats OnlineReaders::GetRaidBossStats(const Raid_DbRow& row, int raidLevel) {
  const int steps = raidLevel - 1;
  auto growth = [&](size_t i) { return i < row._Inc_Stat.size() ? row._Inc_Stat[i] : 0; };
  return {row._ATK + growth(0) * steps, row._DEF + growth(1) * steps, row._HP + growth(2) * steps};
}

std::string OnlineReaders::DrawRaidBoss(std::string_view currentCode) {
  const std::vector<std::string> codes = OnlineReaders::GetRaidCodeList();
  const auto other =
      std::find_if(codes.begin(), codes.end(), [&](const std::string& c) { return c != currentCode; });
  if (other == codes.end()) {
    engine::Log::Error("Raid boss draw: no raid boss other than \"" + std::string(currentCode) + "\"");
    return codes.empty() ? std::string(currentCode) : codes.front();
  }
  for (int attempt = 0; attempt < kMaxRaidBossTries; ++attempt) {
    const std::string& code =
        codes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(codes.size())))];
    if (code != currentCode) return code;
  }
  engine::Log::Error("Raid boss draw: kept drawing \"" + std::string(currentCode) + "\"; taking " + *other);
  return *other;
}

}  // namespace qv
