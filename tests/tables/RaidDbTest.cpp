/*
 * Checks how the next raid boss is drawn, how boss stats grow with the raid level, and that the
 * boss rows carry the lists and rewards needed for both. The draw leaves out the current boss
 * unless it is the only one, a case tested with a table cut down to one row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "online/OnlineReaders.h"
#include "tables/Raid_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class RaidDb : public testing::ContentTables {};

TEST_F(RaidDb, TheBossDrawProbesFiveBosses) {
  engine::LogCapture capture;
  EXPECT_EQ(OnlineReaders::GetRaidCodeList(),
            (std::vector<std::string>{"Raid_01", "Raid_02", "Raid_03", "Raid_04", "Raid_05"}));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});  // the end of the bosses is no fault
}

TEST_F(RaidDb, TheNextBossIsNeverTheCurrentOne) {
  // A fixed seed makes the run repeatable, and 400 draws leave ample room for all four other
  // bosses to turn up.
  engine::Random::InitState(11);
  std::map<std::string, int> drawn;
  for (int i = 0; i < 400; ++i) ++drawn[OnlineReaders::DrawRaidBoss("Raid_03")];
  EXPECT_EQ(drawn.count("Raid_03"), 0u);
  EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(RaidDb, ASingleBossStaysWithOneLineInsteadOfDrawingForEver) {
  // The draws below see a raid table holding just its first row, "Raid_01".
  TableCopy<Raid_Db> oneBoss(*TableRegistry::_Raid_DB, 1);
  engine::Random::InitState(1);
  engine::LogCapture capture;
  // There is no other boss to pick, so the current one is returned and the log says why.
  EXPECT_EQ(OnlineReaders::DrawRaidBoss("Raid_01"), "Raid_01");
  EXPECT_TRUE(capture.Contains("Raid boss draw: no raid boss other than \"Raid_01\""));
  // A current code that is no longer a boss gives way to the one that is.
  EXPECT_EQ(OnlineReaders::DrawRaidBoss("Raid_09"), "Raid_01");
}

TEST_F(RaidDb, EveryBossHasGrowthSkillsAndARewardPoolOfItems) {
  ASSERT_GE(TableRegistry::_Raid_DB->Rows.size(), 2u);
  for (const auto& row : TableRegistry::_Raid_DB->Rows) {
    SCOPED_TRACE(row._PrefabName);
    EXPECT_FALSE(row._PrefabName.empty());
    // One growth step each is needed for attack, defence and health, which the stats test below
    // reads at indexes 0 to 2.
    ASSERT_GE(row._Inc_Stat.size(), 3u);
    ASSERT_FALSE(row._Skill_List.empty());
    EXPECT_GE(row._Skill_Damage_List.size(), row._Skill_List.size());
    for (const auto& damage : row._Skill_Damage_List) EXPECT_TRUE(testing::IsRangeText(damage));
    EXPECT_TRUE(testing::IsRangeText(row._Skill_Timing));
    EXPECT_TRUE(testing::IsRangeText(row._Reward_Coin));
    EXPECT_GT(row._HP, 0);
    const auto rewards = MyUtil::GetGachaItemCodeList(row._Reward_B);
    ASSERT_FALSE(rewards.empty());
    for (const auto& code : rewards) EXPECT_TRUE(testing::IsItemCode(code));
  }
}

TEST_F(RaidDb, BossStatsGrowByTheirStepPerRaidLevel) {
  const Raid_DbRow& row = *TableRegistry::_Raid_DB->GetRow("Raid_02");
  EXPECT_EQ(OnlineReaders::GetRaidBossStats(row, 1), (MyUtil::MonsterStats{row._ATK, row._DEF, row._HP}));
  // Level 1 has the base stats, so level 3 adds two steps to each of them.
  EXPECT_EQ(OnlineReaders::GetRaidBossStats(row, 3),
            (MyUtil::MonsterStats{row._ATK + 2 * row._Inc_Stat[0], row._DEF + 2 * row._Inc_Stat[1],
                                  row._HP + 2 * row._Inc_Stat[2]}));
}

}  // namespace
}  // namespace qv
