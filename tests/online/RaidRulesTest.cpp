/*
 * Checks the MyUtil functions behind a raid: the boss's stats for a level, the stage request with
 * its coins, the change of boss and the start of a season. The tests edit copies of the raid table
 * so that the expected numbers are known, and repeat the random draws often enough to see their
 * spread. A change of boss alters only the record in memory, while a new season also resets the
 * counters and saves.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "online/MyRaidData.h"
#include "stages/StageData.h"
#include "tables/Raid_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class RaidRules : public BattleRecordTest {
 protected:
  static MyRaidData& Raid() { return Record()._RaidData; }
};

TEST_F(RaidRules, BossStatsGrowLinearlyWithTheLevel) {
  TableCopy<Raid_Db> raid(*TableRegistry::_Raid_DB);
  // A reference into the copied table, so edits made through it between calls show in the next
  // boss.
  Raid_DbRow& row = raid.Row(0);
  row._ATK = 100;
  row._DEF = 40;
  row._HP = 5000;
  // The growth per level, in the order attack, defence, hit points.
  row._Inc_Stat = {15, 3, 200};
  row._CRI = 5.5f;
  row._ATKSpeed = 1.25f;
  struct Case {
    int level, atk, def, hp;
  };
  // Level 1 has the base values, so level 10 adds nine steps: 100 + 9 * 15 = 235, 40 + 9 * 3 = 67
  // and 5000 + 9 * 200 = 6800.
  for (const Case& c : std::vector<Case>{{1, 100, 40, 5000}, {10, 235, 67, 6800}}) {
    auto boss = MyUtil::GetRaidCharData("Raid_01", c.level);
    EXPECT_EQ(boss->_PassiveData._ATK, c.atk) << c.level;
    EXPECT_EQ(boss->_PassiveData._DEF, c.def);
    EXPECT_EQ(boss->_PassiveData._MaxHP, c.hp);
    EXPECT_EQ(boss->_HP, c.hp);
    EXPECT_FLOAT_EQ(boss->_PassiveData._CRI, 5.5f);
    EXPECT_FLOAT_EQ(boss->_PassiveData._ATKSpeed, 1.25f);
  }
  // A short growth list grows only what it names.
  row._Inc_Stat = {15};
  auto boss = MyUtil::GetRaidCharData("Raid_01", 10);
  EXPECT_EQ(boss->_PassiveData._ATK, 235);
  EXPECT_EQ(boss->_PassiveData._DEF, 40);
  EXPECT_EQ(boss->_HP, 5000);

  engine::LogCapture capture;
  // An unknown code is logged and still gives an object with zero hit points, so the caller has a
  // pointer it can read.
  auto none = MyUtil::GetRaidCharData("Raid_77", 3);
  EXPECT_EQ(none->_PassiveData._MaxHP, 0);
  EXPECT_TRUE(capture.Contains("MyUtil.GetRaidCharData: no raid boss Raid_77"));
}

TEST_F(RaidRules, TheRequestFixesItsCoinsAndPaysNothingElse) {
  TableCopy<Raid_Db> raid(*TableRegistry::_Raid_DB);
  // The text names the lowest and highest reward, and both ends are allowed.
  raid.Row(1)._Reward_Coin = "100~200";
  std::map<int, int> coins;
  for (int i = 0; i < 50; ++i) {
    auto data = MyUtil::GetNewRaidStageData("Raid_02");
    EXPECT_EQ(data->_StageMode, StageMode::Raid);
    EXPECT_EQ(data->_StageCodeList, std::vector<std::string>{"Raid_02"});
    EXPECT_EQ(data->_RewardExp, 0);
    EXPECT_EQ(data->_Reward_BP, 0);
    EXPECT_EQ(data->_DropItemProbability, 0);
    EXPECT_EQ(data->_GimmickType, MyGimmickType::None);
    EXPECT_GE(data->_RewardCoin, 100);
    EXPECT_LE(data->_RewardCoin, 200);
    ++coins[data->_RewardCoin];
  }
  // More than one amount in fifty requests shows that the coins are drawn for each request.
  EXPECT_GT(coins.size(), 1u);
}

TEST_F(RaidRules, ABossChangeNeverGivesTheSameBossBack) {
  std::map<std::string, int> drawn;
  for (int i = 0; i < 400; ++i) {
    // The same boss is put back before every draw, so each of the 400 rounds has the same one to
    // avoid.
    Raid()._RaidCode = "Raid_03";
    Raid()._SaveBossHP = 1234;
    // Rounds alternate between paid and free. Both restore the boss to full, stored as -1, but
    // only a paid one raises the count that sets the next price.
    const bool paid = i % 2 == 0;
    const int before = Raid()._ResetBossCount;
    MyUtil::ResetRaidBoss(paid);
    EXPECT_EQ(Raid()._SaveBossHP, -1);
    EXPECT_EQ(Raid()._ResetBossCount, before + (paid ? 1 : 0));
    ++drawn[Raid()._RaidCode];
  }
  EXPECT_EQ(drawn.count("Raid_03"), 0u);
  // The four other bosses must all turn up. With 400 even draws each is expected about 100 times,
  // so more than 60 leaves room for chance and still catches a lopsided draw.
  EXPECT_EQ(drawn.size(), 4u);
  for (const auto& [code, times] : drawn) EXPECT_GT(times, 60) << code;

  // With one boss it stays, at full hit points.
  TableCopy<Raid_Db> oneBoss(*TableRegistry::_Raid_DB, 1);
  Raid()._RaidCode = "Raid_01";
  engine::LogCapture capture;
  MyUtil::ResetRaidBoss(false);
  EXPECT_EQ(Raid()._RaidCode, "Raid_01");
  EXPECT_EQ(Raid()._SaveBossHP, -1);
  EXPECT_TRUE(capture.Contains("no raid boss other than \"Raid_01\""));
}

TEST_F(RaidRules, ANewSeasonStartsTodayAndSaves) {
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 21, 15, 3);
  Raid()._RaidCode = "Raid_02";
  Raid()._Lv = 7;
  Raid()._ResetBossCount = 3;
  Raid()._ResetCharCount = 2;
  Raid()._DieCharCode = {"Char_01,12/26/2026 10:00:00"};
  MyUtil::ResetRaidBoss(true);
  EXPECT_EQ(UserDataStore::Load().state, UserDataStore::LoadState::Empty);  // a change alone does not save

  // The paid change above has already moved away from this boss. Putting it back gives the check
  // on the next boss something to prove.
  Raid()._RaidCode = "Raid_02";
  MyUtil::ResetRaid();
  EXPECT_NE(Raid()._RaidCode, "Raid_02");
  EXPECT_EQ(Raid()._Lv, 1);
  EXPECT_EQ(Raid()._ResetBossCount, 0);
  EXPECT_EQ(Raid()._ResetCharCount, 0);
  EXPECT_EQ(Raid()._SaveBossHP, -1);
  EXPECT_EQ(Raid()._StartRaidDate, "12/27/2026");
  // The stored day has no time in it: a start at 21:15:03 reads back as midnight of the same day.
  EXPECT_EQ(DateText::Parse(Raid()._StartRaidDate), DateText::FromCivil(2026, 12, 27));
  // The lock of the fallen character is not part of the season and stays.
  EXPECT_EQ(Raid()._DieCharCode, std::vector<std::string>{"Char_01,12/26/2026 10:00:00"});

  const UserDataStore::LoadResult saved = UserDataStore::Load();
  ASSERT_EQ(saved.state, UserDataStore::LoadState::Loaded);
  EXPECT_EQ(saved.record._RaidData._RaidCode, Raid()._RaidCode);
  EXPECT_EQ(saved.record._RaidData._StartRaidDate, "12/27/2026");
}

}  // namespace
}  // namespace qv
