/*
 * Turns league and raid table rows into code lists, level-scaled boss stats and a random next
 * boss. The draw works on GetRaidCodeList, so a boss can come up only if its row belongs to the
 * counted family.
 */
#include "online/OnlineReaders.h"

#include <algorithm>
#include <limits>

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
  // Codes are rebuilt from the row count, numbered from 1: three rows give the codes for 1, 2 and
  // 3.
  for (size_t n = 1; n <= count; ++n) codes.push_back(ContentKeys::Raid(static_cast<int>(n)));
  return codes;
}

MyUtil::MonsterStats OnlineReaders::GetRaidBossStats(const Raid_DbRow& row, int raidLevel) {
  // Level 1 means no growth: base 100 with growth 20 gives 160 at level 4. The 64-bit 1LL keeps
  // the subtraction from overflowing.
  const long long steps = raidLevel - 1LL;
  // A short growth list counts the missing steps as 0; a huge level saturates, never wraps.
  auto grown = [&](int base, size_t i) {
    const long long growth = i < row._Inc_Stat.size() ? row._Inc_Stat[i] : 0;
    return static_cast<int>(std::clamp<long long>(base + growth * steps, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  };
  return {grown(row._ATK, 0), grown(row._DEF, 1), grown(row._HP, 2)};
}

std::string OnlineReaders::DrawRaidBoss(std::string_view currentCode) {
  std::vector<std::string> others = OnlineReaders::GetRaidCodeList();
  // Taken out before the draw, so the same boss cannot come twice in a row while others exist.
  std::erase(others, currentCode);
  if (others.empty()) {
    engine::Log::Error("Raid boss draw: no raid boss other than \"" + std::string(currentCode) + "\"");
    return std::string(currentCode);
  }
  // Relies on Range leaving out its upper bound: three codes give index 0, 1 or 2.
  return others[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
}

}  // namespace qv
