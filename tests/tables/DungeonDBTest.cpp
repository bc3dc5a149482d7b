/*
 * Checks how tower floors and blocks find their rows in the dungeon table. A floor number becomes
 * a key that repeats every hundred floors, a cleared floor leads to a reward pool, and a block may
 * name a stage that must be open first. The two key tests need no tables; the others follow the
 * keys into loaded rows, and some also require that an expected gap stays silent in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "stages/StageReaders.h"
#include "tables/ContentKeys.h"
#include "tables/Dungeon_DB.h"
#include "tables/Stage_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class DungeonDB : public testing::ContentTables {};

TEST(DungeonFloorKey, TensWithinEachHundred) {
  // The key uses the floor's place within its hundred, rounded down to tens: 57 gives 50 and 205
  // gives 0. Exact hundreds are the exception, as 200 gives Floor_100 and not Floor_0.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Floor_0"},    {9, "Floor_0"},     {10, "Floor_10"},   {57, "Floor_50"},
      {95, "Floor_90"},  {99, "Floor_90"},   {100, "Floor_100"}, {105, "Floor_0"},
      {110, "Floor_10"}, {200, "Floor_100"}, {205, "Floor_0"},   {300, "Floor_100"}};
  for (const auto& [floor, key] : cases) EXPECT_EQ(MyUtil::GetDungeonDBCode(floor), key) << floor;
}

TEST(DungeonDetailKey, BlockIndexWithGroupSeparators) {
  EXPECT_EQ(ContentKeys::DungeonDetail(30), "Detail_Floor_30");
  EXPECT_EQ(ContentKeys::DungeonDetail(999), "Detail_Floor_999");
  // From 1000 on the number carries commas, and the key must be spelled the same way to match a
  // row name.
  EXPECT_EQ(ContentKeys::DungeonDetail(1000), "Detail_Floor_1,000");
  EXPECT_EQ(ContentKeys::DungeonDetail(1234567), "Detail_Floor_1,234,567");
}

TEST_F(DungeonDB, EveryFloorReadsARow) {
  for (int floor = 1; floor <= 300; ++floor)
    EXPECT_NE(TableRegistry::_Dungeon_DB->GetRow(MyUtil::GetDungeonDBCode(floor)), nullptr);
  // Eleven ids come before this one, as many as there are floor rows from Floor_0 to Floor_100.
  EXPECT_EQ(static_cast<int>(Dungeon_DB::rowIds::Detail_Floor_30), 11);
  EXPECT_EQ(TableRegistry::_Dungeon_DB->GetRow("Floor_100")->Length(), 5);
}

TEST_F(DungeonDB, RewardPoolOfAClearedFloor) {
  const auto& table = *TableRegistry::_Dungeon_DB;
  EXPECT_EQ(StageReaders::DungeonRewardPool(57), table.GetRow("Floor_50")->_Gacha_Code);
  // Exact hundreds take their pool from a Reward row of their own, although their floor key is
  // Floor_100 each time.
  EXPECT_EQ(StageReaders::DungeonRewardPool(100), table.GetRow("Reward_100")->_Gacha_Code);
  EXPECT_EQ(StageReaders::DungeonRewardPool(200), table.GetRow("Reward_200")->_Gacha_Code);
  EXPECT_EQ(StageReaders::DungeonRewardPool(300), table.GetRow("Reward_300")->_Gacha_Code);
  // The capture starts only here, so it holds nothing but what the lookup for floor 400 logs.
  engine::LogCapture capture;
  EXPECT_EQ(StageReaders::DungeonRewardPool(400), "Dungeon_Floor_07");
  // The fallback is the content's plan for those floors, not a fault.
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(DungeonDB, OnlyBlocksThirtySixtyAndNinetyNeedAStage) {
  EXPECT_EQ(StageReaders::DungeonNeedStageCode(30),
            TableRegistry::_Dungeon_DB->GetRow("Detail_Floor_30")->_Need_StageCode);
  for (int block : {30, 60, 90})
    EXPECT_TRUE(testing::IsStageMapOneCode(StageReaders::DungeonNeedStageCode(block)));
  for (int block : {29, 31}) {
    engine::LogCapture capture;
    // An empty string is the answer for a block that asks for no stage.
    EXPECT_EQ(StageReaders::DungeonNeedStageCode(block), "");
    // Most blocks need no stage: entering them logs nothing.
    EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(DungeonDB, FloorRowsFillWhatTheTowerReads) {
  // Both ends count: 0 to 100 in tens covers eleven rows.
  for (int tens = 0; tens <= 100; tens += 10) {
    const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->GetRow("Floor_" + std::to_string(tens));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(testing::IsRangeText(row->_Monster_Count)) << tens;
    EXPECT_GT(row->_Special_Reward, 0);
    EXPECT_FALSE(row->_Reward_Box.empty());
    // A pool code that leads to no items would leave a cleared floor without a reward.
    EXPECT_FALSE(MyUtil::GetGachaItemCodeList(row->_Gacha_Code).empty());
  }
}

TEST_F(DungeonDB, TowerBlocksNeedStagesThatExist) {
  for (int block : {30, 60, 90}) {
    const std::string stage = StageReaders::DungeonNeedStageCode(block);
    // The form check above accepts any well-spelled code; this one also requires the stage to have
    // a row.
    EXPECT_NE(TableRegistry::_Stage_DB->GetRow(stage), nullptr) << stage;
  }
}

}  // namespace
}  // namespace qv
