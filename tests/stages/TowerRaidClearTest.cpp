/*
 * Wins tower runs and raids, then checks what the clear screen does to the record, the save and
 * the inventory. A test prepares the reached blocks or the raid, sets the stage's floor or mode
 * and opens the screen, which applies the clear at once. The box opens later, so tests that look
 * at its content run the time on. Table edits go into TableCopy objects, which stand in for a
 * shipped table while they live and restore it when they go.
 */
#include <memory>
#include <string>
#include <vector>

#include "battle/MyCharType.h"
#include "core/AlertUI.h"
#include "core/SimpleScript.h"
#include "engine/log/LogCapture.h"
#include "items/ItemData.h"
#include "stages/MyDungeonData.h"
#include "stages/StageClearUI.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Gacha_Db.h"
#include "tables/Raid_Db.h"
#include "tests/stages/ClearScreensFixture.h"
#include "tests/stages/TowerBlocks.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

// Index of a shipped row, to edit the same row of a copy.
template <class Db>
std::size_t RowIndex(const Db& table, const std::string& key) {
  // The key has to exist. Rows lie in one block of memory, so the distance from the first row is
  // the index.
  return static_cast<std::size_t>(table.FindRow(key) - table.Rows.data());
}

// Item codes of a pool's reward texts ("Item_000049(1~2)" gives "Item_000049").
std::vector<std::string> PoolCodes(const std::string& pool) {
  std::vector<std::string> codes;
  // A text without a parenthesis is kept whole, because find then returns npos and substr takes
  // everything.
  for (const std::string& text : MyUtil::GetGachaItemCodeList(pool))
    codes.push_back(text.substr(0, text.find('(')));
  return codes;
}

bool Holds(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// A won tower run or raid at ten floors a block, on the clear screen.
class TowerRaidClear : public ClearScreensTest {
 protected:
  void SetUp() override {
    ClearScreensTest::SetUp();
    config_ = std::make_unique<TableCopy<Config_Db>>(*TableRegistry::_Config_DB);
    // Fixed here so that the floor numbers in the tests fit their blocks whatever the shipped
    // table says.
    config_->Row(0)._BossDungeonFloor = 10;
  }
  void TearDown() override {
    // The copies go before the base fixture is taken down, so the shipped tables are back in place
    // by then.
    dungeon_.reset();
    gacha_.reset();
    config_.reset();
    ClearScreensTest::TearDown();
  }
  StageClearUI& ClearTower(int floor) {
    // Blocks count from 0 and end on a multiple of ten: floor 40 gives (40 - 1) / 10 = 3, while
    // floor 41 would give 4. The exact floor is then set by hand on the next line.
    Enter(MyUtil::GetNewDungeonStageData((floor - 1) / 10));
    MainSceneMgr::_StageData->_Floor = floor;
    return Open();
  }
  // The frame lets the new screen apply the clear before a test reads the record.
  StageClearUI& Open() {
    MainUIMgr::Singleton->ShowClearUI();
    RunFrames(1);
    return *MainUI()->GetComponentInChildren<StageClearUI>(true);
  }
  // Every tower row draws from `others`, the row `key` from `pool`.
  void Pools(const std::string& key, const std::string& pool, const std::string& others) {
    // The old copy restores the shipped tables when it goes: it goes first.
    dungeon_.reset();
    dungeon_ = std::make_unique<TableCopy<Dungeon_DB>>(*TableRegistry::_Dungeon_DB);
    const std::size_t rows = TableRegistry::_Dungeon_DB->Rows.size();
    for (std::size_t i = 0; i < rows; ++i) dungeon_->Row(i)._Gacha_Code = others;
    // With an empty key no row is singled out, and the whole table draws from the same pool.
    if (!key.empty()) dungeon_->Row(RowIndex(*TableRegistry::_Dungeon_DB, key))._Gacha_Code = pool;
  }
  // The box item: what the inventory holds besides the evolution materials.
  static std::vector<std::string> BoxItems() {
    std::vector<std::string> codes;
    for (const auto& entry : Record()._Inventory) {
      const std::string& code = entry->_ItemData->_ItemCode;
      if (code != "Item_000060" && code != "Item_000061") codes.push_back(code);
    }
    return codes;
  }
  static int Materials() {
    return MyUtil::GetItemCountFromInventory("Item_000060") +
           MyUtil::GetItemCountFromInventory("Item_000061");
  }

  std::unique_ptr<TableCopy<Config_Db>> config_;
  std::unique_ptr<TableCopy<Dungeon_DB>> dungeon_;
  std::unique_ptr<TableCopy<Gacha_Db>> gacha_;
};

TEST_F(TowerRaidClear, ATowerClearMarksTheBlockUsedOpensTheNextAndRaisesTheDeepestFloor) {
  struct Case {
    int reached;
    int deepest;
    int entriesAfter;
    int deepestAfter;
  };
  // Floor 40 ends block 3. With five blocks reached the next one is already there, so the count
  // stays at 5; with four, block 3 is the last and a fifth is added. With six nothing is added
  // either, and the deepest floor of 55 is not lowered to 40.
  for (const Case& c : {Case{5, 0, 5, 40}, Case{4, 0, 5, 40}, Case{6, 55, 6, 55}}) {
    SCOPED_TRACE(c.reached);
    ReachBlocks(c.reached);
    // Set by hand so that the clear has a flag to take away.
    BlockAt(3)._EvilFloor = true;
    Record()._MyRankData.lastFloor = c.deepest;
    StageClearUI& screen = ClearTower(40);
    EXPECT_FALSE(BlockAt(3)._Floor);
    EXPECT_FALSE(BlockAt(3)._EvilFloor);
    EXPECT_TRUE(BlockAt(2)._Floor);
    ASSERT_EQ(static_cast<int>(Record()._ClearDungeonFloorIndex.size()), c.entriesAfter);
    EXPECT_TRUE(Record()._ClearDungeonFloorIndex.back()->_Floor);
    EXPECT_EQ(Record()._MyRankData.lastFloor, c.deepestAfter);
    EXPECT_EQ(Text(*screen._DungeonUI.Get(), "Title/Text"), "Tower floor 40 cleared!");
    const QVUserData saved = Saved();
    EXPECT_EQ(static_cast<int>(saved._ClearDungeonFloorIndex.size()), c.entriesAfter);
    EXPECT_FALSE(saved._ClearDungeonFloorIndex.at(3)->_Floor);
    // The box item is in the inventory before the clear's saves.
    int savedItems = 0;
    for (const auto& entry : saved._Inventory)
      if (entry->_ItemData->_ItemCode != "Item_000060" && entry->_ItemData->_ItemCode != "Item_000061")
        ++savedItems;
    EXPECT_EQ(savedItems, static_cast<int>(BoxItems().size()));
    // The two materials together make up the row's special reward; how it is split between them is
    // left open.
    EXPECT_EQ(Materials(), TableRegistry::_Dungeon_DB->GetRow("Floor_40")->_Special_Reward);
    // Emptied for the next case, or its materials would add to these.
    Record()._Inventory.clear();
  }
}

TEST_F(TowerRaidClear, TheBoxComesFromTheFloorsRowAndHundredthFloorsFromTheirRewardRow) {
  struct Case {
    int floor;
    std::string row;
    std::string box;
  };
  // Floor 100 has a reward row of its own, and floor 37 uses the row of its tens, Floor_30. For
  // floor 400 no row is marked, so all of them draw from Dungeon_Floor_01, yet the item is
  // expected from Dungeon_Floor_07: that pool is not taken from these rows.
  const std::vector<Case> cases = {
      {100, "Reward_100", "Floor_100"}, {37, "Floor_30", "Floor_30"}, {400, "", "Floor_100"}};
  const std::vector<std::string> elsewhere = PoolCodes("Dungeon_Floor_01");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    Record()._Inventory.clear();
    // Enough blocks for the cleared one to exist: floor 37 gives 4 blocks, and its own index is 3.
    ReachBlocks(c.floor / 10 + 1);
    Pools(c.row, "Dungeon_Floor_05", "Dungeon_Floor_01");
    StageClearUI& screen = ClearTower(c.floor);
    const std::vector<std::string> items = BoxItems();
    ASSERT_EQ(items.size(), 1u);
    const std::vector<std::string> expected =
        PoolCodes(c.row.empty() ? "Dungeon_Floor_07" : "Dungeon_Floor_05");
    EXPECT_TRUE(Holds(expected, items[0])) << items[0];
    // Being in the expected pool is not enough: the item must also be absent from the pool that
    // the unmarked rows carry.
    EXPECT_FALSE(Holds(elsewhere, items[0])) << items[0];
    const std::string box = TableRegistry::_Dungeon_DB->GetRow(c.box)->_Reward_Box;
    EXPECT_TRUE(Shown(*screen._DungeonRewardUI.Get(), "Box/" + box));
    EXPECT_EQ(Text(*screen._DungeonRewardUI.Get(), "Box/ItemName"), MyUtil::GetItemName(items[0]));
    EXPECT_FALSE(Shown(*screen._DungeonRewardUI.Get(), "Box/RewardItem"));
    // Long enough for the box to open, which is when the item appears.
    RunSeconds(1.6);
    EXPECT_TRUE(Shown(*screen._DungeonRewardUI.Get(), "Box/RewardItem"));
    dungeon_.reset();
  }
}

TEST_F(TowerRaidClear, AClearThatEndsNoBlockOrABadRewardChangesNothingAndLogs) {
  ReachBlocks(2);
  {
    engine::LogCapture log;
    // Floor 30 ends block 2, but only blocks 0 and 1 have been reached.
    ClearTower(30);
    EXPECT_EQ(Record()._ClearDungeonFloorIndex.size(), 2u);
    EXPECT_TRUE(BlockAt(0)._Floor && BlockAt(1)._Floor);
    EXPECT_TRUE(log.Contains("ends no block")) << ::testing::PrintToString(log.Texts());
  }
  {
    engine::LogCapture log;
    Enter(MyUtil::GetNewDungeonStageData(0));
    // Floor 5 lies inside block 0 and does not end it, although the block has been reached.
    MainSceneMgr::_StageData->_Floor = 5;
    Open();
    EXPECT_TRUE(BlockAt(0)._Floor);
    EXPECT_TRUE(log.Contains("ends no block")) << ::testing::PrintToString(log.Texts());
  }
  // A pool without entries, then a reward text without a count.
  Record()._Inventory.clear();
  // Both pool arguments name the missing pool, so it does not matter which row floor 20 uses.
  Pools("Floor_10", "No_Such_Pool", "No_Such_Pool");
  {
    engine::LogCapture log;
    ClearTower(20);
    EXPECT_TRUE(BoxItems().empty());
    EXPECT_TRUE(log.Contains("No_Such_Pool")) << ::testing::PrintToString(log.Texts());
  }
  // Floor 20 draws from "Dungeon_Floor_02"; every text of that pool loses its count. One table
  // copy serves at a time.
  dungeon_.reset();
  gacha_ = std::make_unique<TableCopy<Gacha_Db>>(*TableRegistry::_Gacha_DB);
  // The loop builds the keys Dungeon_Floor_020001 to Dungeon_Floor_020005, so whichever entry is
  // drawn has no count.
  for (int entry = 1; entry <= 5; ++entry)
    gacha_->Row(RowIndex(*TableRegistry::_Gacha_DB, "Dungeon_Floor_02000" + std::to_string(entry)))
        ._Get_ItemCode = "Item_000049";
  {
    engine::LogCapture log;
    // The clear before this one used up block 1, so the blocks are made new.
    ReachBlocks(2);
    ClearTower(20);
    EXPECT_TRUE(BoxItems().empty());
    EXPECT_TRUE(log.Contains("is not code(n)")) << ::testing::PrintToString(log.Texts());
  }
}

TEST_F(TowerRaidClear, ARaidClearRevivesTheSurvivorsRaisesTheLevelDrawsTheNextBossAndSavesTheReward) {
  MainSceneMgr& director = Mgr();
  for (const char* code : {"Char_02", "Char_03"}) {
    auto unitHero = Owned(code, 1, {"Char_01_0"});
    engine::GameObject* made = SimpleScript::MakeObjectWithParent("Character/MyChar/Char_01_0");
    ASSERT_NE(made, nullptr);
    Player* unit = made->GetComponent<Player>();
    unit->SetCharDataWithCharType(unitHero, MyCharType::Player);
    // Of the two added units only Char_03 has fallen; Char_02 counts as a survivor.
    unit->_IsDie = std::string(code) == "Char_03";
    director._PlayerList.emplace_back(unit);
  }
  MyRaidData& raid = Record()._RaidData;
  raid._RaidCode = "Raid_01";
  raid._Lv = 4;
  raid._SaveBossHP = 1200;
  // An entry is a character code and a date joined by a comma. Char_010 begins with the code of a
  // survivor, Char_01, and is there to catch a match by prefix.
  raid._DieCharCode = {"Char_01,2026-05-01", "Char_03,2026-05-01", "Char_02,2026-05-02",
                       "Char_010,2026-05-02"};
  Record()._MyRankData.raidClearCount = 2;
  MainSceneMgr::_StageData->_StageMode = StageMode::Raid;
  MainSceneMgr::_StageData->_StageCodeList = {"Raid_01"};
  StageClearUI& screen = Open();
  // The survivors' entries go whatever their date. Char_03 fell and stays, and Char_010 stays
  // because the whole code before the comma has to match.
  EXPECT_EQ(raid._DieCharCode, (std::vector<std::string>{"Char_03,2026-05-01", "Char_010,2026-05-02"}));
  EXPECT_EQ(raid._Lv, 5);
  EXPECT_EQ(Record()._MyRankData.raidClearCount, 3);
  EXPECT_NE(raid._RaidCode, "Raid_01");
  // The 1200 health left from the old boss must not carry over to the new one.
  EXPECT_LE(raid._SaveBossHP, 0);
  // The level and the next boss are saved as soon as the screen opens. The item comes with the box
  // and needs a save after that, which is checked at the end.
  const QVUserData saved = Saved();
  EXPECT_EQ(saved._RaidData._Lv, 5);
  EXPECT_EQ(saved._RaidData._RaidCode, raid._RaidCode);
  EXPECT_TRUE(Shown(*screen._RaidRewardUI.Get(), "Box"));
  EXPECT_FALSE(Shown(*screen._RaidRewardUI.Get(), "Box/RewardItem"));

  const std::size_t before = Record()._Inventory.size();
  RunSeconds(1.6);
  ASSERT_EQ(Record()._Inventory.size(), before + 1);
  // A new item goes to the back of the inventory, so the last entry is the one just drawn.
  const std::string code = Record()._Inventory.back()->_ItemData->_ItemCode;
  // The reward comes from the row of the beaten raid, although the record already names the next
  // boss by now.
  EXPECT_TRUE(Holds(PoolCodes(TableRegistry::_Raid_DB->GetRow("Raid_01")->_Reward_B), code)) << code;
  EXPECT_TRUE(Shown(*screen._RaidRewardUI.Get(), "Box/RewardItem"));
  EXPECT_EQ(Saved()._Inventory.size(), before + 1);
}

TEST_F(TowerRaidClear, TheRaidItemIsLostWithAnAlertWhenTheInventoryIsFull) {
  MainSceneMgr::_StageData->_StageMode = StageMode::Raid;
  MainSceneMgr::_StageData->_StageCodeList = {"Raid_01"};
  Record()._RaidData._RaidCode = "Raid_01";
  // As many slots as there are items makes the inventory full, whatever the fixture has put in.
  Record()._CurrentInventorySlotCount = static_cast<int>(Record()._Inventory.size());
  const std::size_t before = Record()._Inventory.size();
  Open();
  // Runs past the opening of the box, the moment when the item would be added.
  RunSeconds(1.6);
  EXPECT_EQ(Record()._Inventory.size(), before);
  AlertUI* alert = MainUI()->GetComponentInChildren<AlertUI>(true);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->_TextLabel->Text(), MyUtil::GetLocalizeTextWithKey("Err_07"));
}

}  // namespace
}  // namespace qv
