/*
 * Parses partial JSON into the online records and checks that absent fields keep their defaults.
 */
#include <gtest/gtest.h>

#include "core/RecordJson.h"
#include "online/MyLeagueData.h"
#include "online/MyRaidData.h"
#include "online/RankData.h"

namespace {

using qv::RecordJson;

TEST(OnlineRecords, OldTextsKeepCreationValuesOfNewFields) {
  // _Extra belongs to no field, and the parse must pass over it without losing the others.
  auto league = RecordJson::Parse<qv::MyLeagueData>(R"({"_Lv":3,"_WinCount":7,"_Extra":true})");
  EXPECT_EQ(league._Lv, 3);
  EXPECT_EQ(league._WinCount, 7);
  EXPECT_EQ(league._RunningWinCount, 0);
  EXPECT_EQ(league._StartDate, "");

  auto raid = RecordJson::Parse<qv::MyRaidData>(
      R"({"_SaveBossHP":-1,"_DieCharCode":["Char_02,2026-12-27 09:30:00"]})");
  EXPECT_EQ(raid._SaveBossHP, -1);
  ASSERT_EQ(raid._DieCharCode.size(), 1u);
  EXPECT_EQ(RecordJson::Write(raid)["_StartRaidDate"], "");

  auto rank = RecordJson::Parse<qv::RankData>(R"({"lastFloor":120})");
  // Writing puts out the untouched zero counts too.
  EXPECT_EQ(RecordJson::Dump(rank), R"({"stageClearCount":0,"raidClearCount":0,"lastFloor":120})");
}

}  // namespace
