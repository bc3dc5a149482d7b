/*
 * Checks the raid's season length, character locks and reset prices against a clock fixed at 15:30
 * on March 10, 2026. Each test writes raid data straight into the live record, calls a rule of
 * RaidLobbyMgr, RaidMenuUI or RaidMaker, and reads the same record back. The rules take the time
 * from MyServerTime::_CurrentTime, so moving that static is how a test lets hours or days pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "online/MyRaidData.h"
#include "online/RaidLobbyMgr.h"
#include "online/RaidMaker.h"
#include "online/RaidMenuUI.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

// The season, lock and price rules of the raid lobby and menu, on a clock the test sets.
class RaidLobbyRules : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    // The clock is a static shared by the whole program, so its value is kept here and put back in
    // TearDown. Otherwise later tests would run on this date.
    savedNow_ = MyServerTime::_CurrentTime;
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 3, 10, 15, 30);
  }
  void TearDown() override {
    MyServerTime::_CurrentTime = savedNow_;
    BattleRecordTest::TearDown();
  }
  // Returns a reference into the live record, so an assignment through it is what the code under
  // test reads next.
  static MyRaidData& Raid() { return Record()._RaidData; }
  static LocalDateTime At(unsigned day, int hour, int minute = 0) {
    return DateText::FromCivil(2026, 3, day, hour, minute);
  }

 private:
  LocalDateTime savedNow_{};
};

TEST_F(RaidLobbyRules, AFirstVisitStartsASeasonOfThreeDays) {
  RaidLobbyMgr::CheckResetRaid();
  EXPECT_EQ(Raid()._Lv, 1);
  EXPECT_EQ(Raid()._StartRaidDate, "03/10/2026");
  // rfind with position 0 tests for a prefix. The boss is drawn at random, so only the start of
  // its code can be expected.
  EXPECT_EQ(Raid()._RaidCode.rfind("Raid_0", 0), 0u);
  EXPECT_EQ(Raid()._SaveBossHP, -1);
  const auto end = RaidLobbyMgr::GetSeasonEnd(Raid());
  ASSERT_TRUE(end);
  // The start day counts in full whatever the hour: a season begun at 15:30 on the 10th ends at
  // midnight as the 13th begins.
  EXPECT_EQ(*end, At(13, 0));
  EXPECT_EQ(RaidLobbyMgr::GetDaysLeft(*end, MyServerTime::_CurrentTime), 3);
  const std::string text = RaidLobbyMgr::GetResetDateText(*end, MyServerTime::_CurrentTime);
  EXPECT_EQ(text.rfind("[ff3333]", 0), 0u) << text;
  EXPECT_NE(text.find("[-] (2026/3/13)"), std::string::npos) << text;
}

TEST_F(RaidLobbyRules, TheSeasonEndsAtTheStartOfTheFourthDayWhateverTheHour) {
  struct Case {
    LocalDateTime now;
    bool over;
    int daysLeft;
  };
  // Days left are the whole days remaining plus one. At midnight on the 11th exactly two days
  // remain and the answer is 3; at 23:59 on the 12th one minute remains and the answer is 1. In
  // the last two cases a new season has begun, so the 3 belongs to that one.
  for (const Case& c : std::vector<Case>{{At(10, 23, 59), false, 3},
                                         {At(11, 0), false, 3},
                                         {At(12, 23, 59), false, 1},
                                         {At(13, 0, 1), true, 3},
                                         {At(20, 8), true, 3}}) {
    // Starts each case from a fresh record, so a reset in one case cannot colour the next.
    Raid() = MyRaidData();
    Raid()._StartRaidDate = "03/10/2026";
    Raid()._RaidCode = "Raid_02";
    Raid()._Lv = 7;
    Raid()._ResetBossCount = 2;
    Raid()._ResetCharCount = 4;
    Raid()._DieCharCode = {"Char_01,03/10/2026 14:00:00"};
    MyServerTime::_CurrentTime = c.now;
    engine::LogCapture capture;
    RaidLobbyMgr::CheckResetRaid();
    // No screen here: the alert asked for says so in the log.
    EXPECT_EQ(capture.Contains("Raid_Reset_02"), c.over) << DateText::Format(c.now);
    EXPECT_EQ(Raid()._Lv, c.over ? 1 : 7) << DateText::Format(c.now);
    EXPECT_EQ(Raid()._ResetBossCount, c.over ? 0 : 2);
    EXPECT_EQ(Raid()._ResetCharCount, c.over ? 0 : 4);
    EXPECT_EQ(Raid()._RaidCode != "Raid_02", c.over);
    // Locks run across seasons.
    EXPECT_EQ(Raid()._DieCharCode.size(), 1u);
    // The end is read after the check, because a new season moves it.
    const auto end = RaidLobbyMgr::GetSeasonEnd(Raid());
    ASSERT_TRUE(end);
    EXPECT_EQ(RaidLobbyMgr::GetDaysLeft(*end, c.now), c.daysLeft) << DateText::Format(c.now);
  }
}

TEST_F(RaidLobbyRules, AnUnreadableStartDayStartsANewSeason) {
  Raid()._StartRaidDate = "not a day";
  // The level shows that the season really began again and that more than the date text was
  // replaced.
  Raid()._Lv = 9;
  RaidLobbyMgr::CheckResetRaid();
  EXPECT_EQ(Raid()._StartRaidDate, "03/10/2026");
  EXPECT_EQ(Raid()._Lv, 1);
}

TEST_F(RaidLobbyRules, LocksRunOutAfterTheConfiguredHours) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  // The hours are set here so that the sums below do not depend on the shipped table.
  config.Row(0)._Raid_Reset_Char_Time = 5;
  // Now is 15:30: a fall at 10:30 is free, one at 10:31 has a minute left.
  Raid()._DieCharCode = {"Char_01,03/10/2026 10:30:00", "Char_02,03/10/2026 10:31:00", "Char_010,garbled",
                         "Char_03,03/10/2026 15:30:00"};
  Owned("Char_02", 1, {"Char_02_0"});
  Owned("Char_03", 1, {"Char_03_0"});
  // Minutes left are the fall plus five hours, minus now. Char_02 is free at 15:31, one minute
  // away, and Char_03 at 20:30, which is 300 minutes. A character without an entry gives -1, which
  // keeps it apart from a lock at its very end.
  EXPECT_EQ(RaidMenuUI::GetLockMinutesLeft("Char_02", MyServerTime::_CurrentTime), 1);
  EXPECT_EQ(RaidMenuUI::GetLockMinutesLeft("Char_03", MyServerTime::_CurrentTime), 300);
  EXPECT_EQ(RaidMenuUI::GetLockMinutesLeft("Char_04", MyServerTime::_CurrentTime), -1);
  // Drops the lock that has run out and the entry whose date cannot be read, and keeps the rest in
  // order.
  RaidMenuUI::CheckResetCharTime();
  EXPECT_EQ(Raid()._DieCharCode,
            (std::vector<std::string>{"Char_02,03/10/2026 10:31:00", "Char_03,03/10/2026 15:30:00"}));
  // Now Char_02 has exactly zero minutes left, and that already counts as free.
  MyServerTime::_CurrentTime = At(10, 15, 31);
  RaidMenuUI::CheckResetCharTime();
  EXPECT_EQ(Raid()._DieCharCode, (std::vector<std::string>{"Char_03,03/10/2026 15:30:00"}));
}

TEST_F(RaidLobbyRules, PricesGrowByTheirStepAndFallBackWithANewSeason) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  config.Row(0)._Reset_Raid_Boss_Cost = {5000, 2500};
  config.Row(0)._Raid_Reset_Char_Cost = {3000, 2000};
  struct Case {
    int count, boss, revive;
  };
  // The price is the first number plus the count times the second. After four resets the boss
  // costs 5000 + 4 * 2500 = 15000 and the revival 3000 + 4 * 2000 = 11000.
  for (const Case& c : std::vector<Case>{{0, 5000, 3000}, {1, 7500, 5000}, {4, 15000, 11000}}) {
    Raid()._ResetBossCount = c.count;
    Raid()._ResetCharCount = c.count;
    EXPECT_EQ(RaidMenuUI::GetResetBossCost(), c.boss) << c.count;
    EXPECT_EQ(RaidMenuUI::GetResetCharCost(), c.revive) << c.count;
  }
  // A huge count stops at the int limit instead of wrapping to a free price.
  Raid()._ResetBossCount = 2000000000;
  // The plain sum would be about five trillion, far beyond an int.
  EXPECT_EQ(RaidMenuUI::GetResetBossCost(), 2147483647);
  // A season begun on March 1 was over on the 4th, so the check on the 10th starts a new one and
  // both counts return to zero.
  Raid()._StartRaidDate = "03/01/2026";
  RaidLobbyMgr::CheckResetRaid();
  EXPECT_EQ(RaidMenuUI::GetResetBossCost(), 5000);
  EXPECT_EQ(RaidMenuUI::GetResetCharCost(), 3000);
}

TEST_F(RaidLobbyRules, TheSetUpRecordsThePartyFallenUpFrontKeepingOlderEntries) {
  Owned("Char_01", 1, {"Char_01_0"});
  Owned("Char_02", 1, {"Char_02_0"});
  Owned("Char_03", 1, {"Char_03_0"});
  Owned("Char_04", 1, {"Char_04_0"});
  // Char_02 keeps its older time instead of being locked anew. Char_010 shows that codes are
  // compared whole: it begins like Char_01, yet Char_01 still gets its own entry. Char_04 is owned
  // too but is not recorded, so owning a character is not enough.
  Raid()._DieCharCode = {"Char_02,03/09/2026 08:00:00", "Char_010,03/09/2026 08:00:00"};
  RaidMaker::SetAllDie();
  EXPECT_EQ(Raid()._DieCharCode,
            (std::vector<std::string>{"Char_02,03/09/2026 08:00:00", "Char_010,03/09/2026 08:00:00",
                                      "Char_01,03/10/2026 15:30:00", "Char_03,03/10/2026 15:30:00"}));
}

}  // namespace
}  // namespace qv
