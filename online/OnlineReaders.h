#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyUtil.h"

namespace qv {

class League_DbRow;
class Raid_DbRow;

// Table-side rules of the league and the raid: the season-reward bands, the raid bosses, their
// stats by raid level and the next boss draw.
class OnlineReaders {
 public:
  // The season-reward bands from "Rank_01" on.
  static std::vector<const League_DbRow*> GetLeagueRankRows();
  // The raid boss codes from "Raid_01" on.
  static std::vector<std::string> GetRaidCodeList();
  // A raid boss's attack, defence and hit points at a raid level: each grows by its
  // _Inc_Stat entry per level above 1 (a missing entry grows by 0).
  static MyUtil::MonsterStats GetRaidBossStats(const Raid_DbRow& row, int raidLevel);
  // The next raid boss: one of the raid codes other than the current one, with equal chance.
  // With no other code the current one stays (logged).
  static std::string DrawRaidBoss(std::string_view currentCode);
};

}  // namespace qv
