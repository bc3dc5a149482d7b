/*
 * Checks the tower's rules directly on MyUtil, without a scene: floor numbers and labels, the
 * battle request of a block, evil marks, repair prices and the paid reset. The fixture hands each
 * test a record and a private copy of the config row, and the tests set block flags and keys, call
 * a rule, then read the same blocks and keys again. Two counters run through it all: a block's
 * repair count, which raises its prices until the daily reset clears it, and the keys held, which
 * a refused action must leave alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "stages/MyDungeonData.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Stage_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/stages/TowerBlocks.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

constexpr const char* kKey = "Item_000500";

// A record with `blocks` tower blocks, ten floors a block and `keysPerEntry` keys an entry.
class DungeonRules : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    config_ = std::make_unique<TableCopy<Config_Db>>(*TableRegistry::_Config_DB);
    Config()._BossDungeonFloor = 10;
    Config()._CostDungeonKey = 2;
    Record()._CurrentInventorySlotCount = 10;
  }
  void TearDown() override {
    config_.reset();
    BattleRecordTest::TearDown();
  }
  // Gives the copied row by reference, so a test can change a number halfway and later rule calls
  // work with the new value.
  Config_DbRow& Config() { return config_->Row(0); }

 private:
  std::unique_ptr<TableCopy<Config_Db>> config_;
};

TEST_F(DungeonRules, FloorsLabelsAndRequestsOfABlock) {
  // A block whose last floor is a multiple of 100 gets that floor coloured, as with block 9 (91 to
  // 100). Block 150 covers 1,501 to 1,510 and shows the thousands separator.
  const std::vector<std::pair<int, std::string>> labels = {
      {0, "1F ~ 10F"}, {9, "91F ~ [ffc000]100F"}, {19, "191F ~ [ffc000]200F"}, {150, "1,501F ~ 1,510F"}};
  for (const auto& [block, label] : labels) EXPECT_EQ(MyUtil::GetDungeonFloorRangeString(block), label);
  EXPECT_EQ(MyUtil::GetDungeonFirstFloor(7), 71);
  EXPECT_EQ(MyUtil::GetSpecialDungeonIndex(), 9);

  // One even and one odd block, because the parity chooses between the two dungeon rows.
  for (int block : {6, 7}) {
    const std::string code = block % 2 == 0 ? "Dungeon_01" : "Dungeon_02";
    const Stage_DbRow& row = *TableRegistry::_Stage_DB->GetRow(code);
    auto data = MyUtil::GetNewDungeonStageData(block);
    EXPECT_EQ(data->_StageMode, StageMode::Dungeon);
    EXPECT_EQ(data->_CurrentIndex, 0);
    EXPECT_EQ(data->_StageCodeList, std::vector<std::string>{code});
    EXPECT_EQ(data->_Floor, block * 10 + 1);
    EXPECT_EQ(data->_RewardExp, row._Reward_Exp);
    EXPECT_EQ(data->_Reward_BP, row._Reward_BP);
    EXPECT_EQ(data->_RewardCoin, 0);
  }

  // Twenty floors a block: the last floor of block 4 is 100.
  Config()._BossDungeonFloor = 20;
  EXPECT_EQ(MyUtil::GetDungeonFloorRangeString(4), "81F ~ [ffc000]100F");
  EXPECT_TRUE(MyUtil::IsSpecialDungeonBlock(4));
  // Block 4 is special here, so only the blocks below it, 0 to 3, are candidates for an evil mark.
  EXPECT_EQ(MyUtil::GetEvilCandidateBlocks(4), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DungeonRules, ContentWithoutFloorsChangesNothing) {
  ReachBlocks(3);
  BlockAt(1)._Floor = false;
  // Zero floors a block leaves no valid numbering. The functions answer 0 or an empty string and
  // log it, and even the daily reset leaves block 1 used.
  Config()._BossDungeonFloor = 0;
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetDungeonFirstFloor(2), 0);
  EXPECT_EQ(MyUtil::GetDungeonFloorRangeString(2), "");
  EXPECT_EQ(MyUtil::GetSpecialDungeonIndex(), 0);
  MyUtil::ResetDungeonList();
  EXPECT_FALSE(BlockAt(1)._Floor);
  EXPECT_TRUE(capture.Contains("_BossDungeonFloor must be at least 1"));
}

TEST_F(DungeonRules, AMissingDungeonRowStillNamesTheBlock) {
  // A copy with no rows, so the lookup fails. The stage code and the floor, 3 * 10 + 1 = 31, come
  // from the block number and survive; the reward comes from the row and falls to 0.
  TableCopy<Stage_Db> noDungeon(*TableRegistry::_Stage_DB, 0);
  engine::LogCapture capture;
  auto data = MyUtil::GetNewDungeonStageData(3);
  EXPECT_EQ(data->_StageCodeList, std::vector<std::string>{"Dungeon_02"});
  EXPECT_EQ(data->_Floor, 31);
  EXPECT_EQ(data->_RewardExp, 0);
  EXPECT_TRUE(capture.Contains("MyUtil.GetNewDungeonStageData: no Dungeon_02 row"));
}

TEST_F(DungeonRules, DailyResetMarksAShareBelowEachSpecialBlockReached) {
  // The marks are random, so the ranges are checked over forty fixed seeds, which keeps a failure
  // repeatable.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    ReachBlocks(20);
    // A used block and a repaired one, to show that the daily reset clears both states on its way
    // to placing the marks.
    BlockAt(3)._Floor = false;
    BlockAt(5)._RefairCount = 2;
    MyUtil::ResetDungeonList();
    int low = 0;
    int high = 0;
    for (int i = 0; i < 20; ++i) {
      EXPECT_TRUE(BlockAt(i)._Floor);
      EXPECT_EQ(BlockAt(i)._RefairCount, 0);
      if (!BlockAt(i)._EvilFloor) continue;
      // Blocks 9 and 19 are the special ones and must not be marked themselves. Blocks 0 to 8
      // count as low and 10 to 18 as high, each group getting 3 to 5 marks.
      ASSERT_TRUE(i != 9 && i != 19) << seed;
      ++(i < 9 ? low : high);
    }
    EXPECT_GE(low, 3);
    EXPECT_LE(low, 5);
    EXPECT_GE(high, 3);
    EXPECT_LE(high, 5);
  }
  // No special block reached yet: no marks.
  ReachBlocks(9);
  // Nine blocks end at index 8, one short of special block 9.
  MyUtil::ResetDungeonList();
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(BlockAt(i)._EvilFloor);
}

TEST_F(DungeonRules, EntryTestsOfStagesAndEvilBlocks) {
  ReachBlocks(10);
  BlockAt(4)._EvilFloor = true;
  // The special block waits while block 4 below it is marked, and opens once the mark is gone.
  EXPECT_FALSE(MyUtil::CheckDungeonEvilCleared(9));
  EXPECT_TRUE(MyUtil::CheckDungeonEvilCleared(8));  // ordinary blocks never wait
  BlockAt(4)._EvilFloor = false;
  EXPECT_TRUE(MyUtil::CheckDungeonEvilCleared(9));

  // Block 30 needs the stage its "Detail_Floor_30" row names; block 31 has no row.
  const std::string need = TableRegistry::_Dungeon_DB->GetRow("Detail_Floor_30")->_Need_StageCode;
  // Replaces the open stages with one that is not the needed stage, so block 30 is refused until
  // that stage is added. Block 31 passes throughout, as no row asks anything of it.
  Record()._OpenStageList = {"Stage_1_1_1"};
  EXPECT_TRUE(MyUtil::CheckDungeonNeedStage(31));
  EXPECT_FALSE(MyUtil::CheckDungeonNeedStage(30));
  Record()._OpenStageList.push_back(need);
  EXPECT_TRUE(MyUtil::CheckDungeonNeedStage(30));
}

TEST_F(DungeonRules, RepairsRaiseThePriceAndSpecialBlocksStayBroken) {
  ReachBlocks(10);
  GiveKeys(20);
  BlockAt(2)._Floor = false;
  // The price is 2 plus the repair count. Two repairs cost 2 and then 3, taking 20 keys to 18 and
  // 15, and the third would cost 4.
  EXPECT_EQ(MyUtil::GetDungeonBlockCost(2), 2);
  ASSERT_TRUE(MyUtil::RepairDungeonBlock(2));
  EXPECT_TRUE(BlockAt(2)._Floor);
  EXPECT_EQ(BlockAt(2)._RefairCount, 1);
  EXPECT_EQ(KeysHeld(), 18);
  BlockAt(2)._Floor = false;
  EXPECT_EQ(MyUtil::GetDungeonBlockCost(2), 3);
  ASSERT_TRUE(MyUtil::RepairDungeonBlock(2));
  EXPECT_EQ(KeysHeld(), 15);
  EXPECT_EQ(MyUtil::GetDungeonBlockCost(2), 4);

  engine::LogCapture capture;
  EXPECT_FALSE(MyUtil::RepairDungeonBlock(2));  // playable
  BlockAt(9)._Floor = false;
  EXPECT_FALSE(MyUtil::RepairDungeonBlock(9));  // special
  EXPECT_FALSE(BlockAt(9)._Floor);
  EXPECT_FALSE(MyUtil::RepairDungeonBlock(10));  // not reached
  EXPECT_EQ(KeysHeld(), 15);
  EXPECT_TRUE(capture.Contains("block 10 is not among the 10 blocks reached"));

  // Too few keys: nothing changes.
  BlockAt(5)._Floor = false;
  // Forty repairs put the price at 42, far above the 15 keys held.
  BlockAt(5)._RefairCount = 40;
  EXPECT_FALSE(MyUtil::RepairDungeonBlock(5));
  EXPECT_FALSE(BlockAt(5)._Floor);
  EXPECT_EQ(KeysHeld(), 15);

  // The daily reset clears the repair count, so block 2 is back at the base price.
  MyUtil::ResetDungeonList();
  EXPECT_EQ(MyUtil::GetDungeonBlockCost(2), 2);
}

TEST_F(DungeonRules, PaidResetCountsUsedOrdinaryBlocksOnly) {
  ReachBlocks(10);
  GiveKeys(10);
  EXPECT_EQ(MyUtil::GetDungeonResetCost(), 0);
  BlockAt(9)._Floor = false;
  EXPECT_EQ(MyUtil::GetDungeonResetCost(), 0);
  EXPECT_FALSE(MyUtil::ResetUsedDungeonBlocks());
  EXPECT_EQ(KeysHeld(), 10);

  BlockAt(0)._Floor = false;
  BlockAt(1)._Floor = false;
  BlockAt(1)._RefairCount = 1;
  BlockAt(1)._EvilFloor = true;  // a mark stays through the reset
  // Block 0 costs 1 and block 1, repaired once, costs 2. The used special block 9 adds nothing.
  EXPECT_EQ(MyUtil::GetDungeonResetCost(), 3);
  ASSERT_TRUE(MyUtil::ResetUsedDungeonBlocks());
  EXPECT_EQ(KeysHeld(), 7);
  EXPECT_TRUE(BlockAt(0)._Floor);
  EXPECT_TRUE(BlockAt(1)._Floor);
  // Unlike the daily reset, the paid one keeps the repair count, so block 1 stays dearer to
  // repair.
  EXPECT_EQ(BlockAt(1)._RefairCount, 1);
  EXPECT_TRUE(BlockAt(1)._EvilFloor);
  EXPECT_FALSE(BlockAt(9)._Floor);

  // Too few keys: refused whole.
  for (int i = 0; i < 8; ++i) BlockAt(i)._Floor = false;
  // Seven blocks at 1 and block 1 at 2 make 9, more than the 7 keys left. No block is opened for
  // part of the price.
  EXPECT_EQ(MyUtil::GetDungeonResetCost(), 9);
  EXPECT_FALSE(MyUtil::ResetUsedDungeonBlocks());
  EXPECT_FALSE(BlockAt(0)._Floor);
  EXPECT_EQ(KeysHeld(), 7);
}

}  // namespace
}  // namespace qv
