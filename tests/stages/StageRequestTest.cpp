/*
 * Checks how a stage code becomes the StageData a fight starts from, along with the name, monster
 * and run helpers around it. The fixture adds the Korean texts and an undo list for table rows to
 * the battle record fixture. A test that needs special values edits the shared row in place
 * through EditRow, and TearDown puts the rows back so that no edit reaches the next test. The
 * developer stage code is global too and is cleared at the same point.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "engine/platform/Localization.h"
#include "items/ItemData.h"
#include "stages/StageData.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/stages/StageRowEdits.h"

namespace qv {
namespace {

class StageRequest : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    // The texts lie in the loc folder under QV_DATA_DIR, so the variable has to be set before the
    // tests run.
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) / "loc");
    engine::Localization::SetLanguage(engine::Localization::kKorean);
  }
  void TearDown() override {
    // The undo list holds raw pointers into the stage table, so it runs before the base fixture is
    // taken down.
    rows_.Restore();
    CustomData::_StageCode.clear();
    BattleRecordTest::TearDown();
  }
  // The shared row, kept for TearDown to put back.
  Stage_DbRow& EditRow(const std::string& code) { return rows_.Edit(code); }

 private:
  StageRowEdits rows_;
};

TEST_F(StageRequest, AdventureRequestCopiesTheFirstMapsRow) {
  const Stage_DbRow& row = *TableRegistry::_Stage_DB->GetRow("Stage_1_2_1");
  auto data = MyUtil::GetNewStageData("Stage_1_2_1");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->_StageMode, StageMode::Adventure);
  EXPECT_EQ(data->_CurrentIndex, 0);
  EXPECT_EQ(data->_StageCodeList, MyUtil::GetStageCodeList("Stage_1_2_1"));
  EXPECT_FALSE(data->_StageCodeList.empty());
  EXPECT_EQ(data->_EventCode, row._Event_Code);
  EXPECT_EQ(data->_RewardExp, row._Reward_Exp);
  EXPECT_EQ(data->_DropItemProbability, row._Drop_Item_Probability);
  EXPECT_EQ(data->_DropItemList, row._Drop_Item_List);
  EXPECT_EQ(data->_DropItemListProbability, row._Drop_Item_List_Probability);
  EXPECT_EQ(data->_Reward_BP, row._Reward_BP);
  EXPECT_EQ(data->_RewardCoin, row._Reward_Coin);
  // An adventure request carries no mission, unlike a default StageData, which comes with one.
  EXPECT_EQ(data->_DeliveryData, nullptr);
  // The request holds copies: changing it leaves the table alone.
  data->_DropItemList.push_back("Item_000500");
  EXPECT_NE(data->_DropItemList, row._Drop_Item_List);
}

TEST_F(StageRequest, GimmickRollFollowsTheRowsChance) {
  EditRow("Stage_1_2_1")._Gimmick_Probability = 0;
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(MyUtil::GetNewStageData("Stage_1_2_1")->_GimmickType, MyGimmickType::None);
  // The same row is edited a second time, so the undo list now holds two copies of it. Restoring
  // in reverse order ends on the shipped values, not on the chance of 0.
  EditRow("Stage_1_2_1")._Gimmick_Probability = 100;
  std::set<MyGimmickType> seen;
  // If both kinds are equally likely, missing one of them in fifty rolls has a chance of 2 *
  // 0.5^50, so comparing the exact set is stable.
  for (int i = 0; i < 50; ++i) seen.insert(MyUtil::GetNewStageData("Stage_1_2_1")->_GimmickType);
  EXPECT_EQ(seen, (std::set<MyGimmickType>{MyGimmickType::LineMonster, MyGimmickType::Gashi}));
}

TEST_F(StageRequest, DeveloperStageReplacesOnlyAKnownCode) {
  CustomData::_StageCode = "Stage_2_1_1";
  EXPECT_EQ(MyUtil::GetNewStageData("Stage_1_2_1")->_StageCodeList.front(), "Stage_2_1_1");

  // A developer code without a row is passed over with a log line, and the requested stage is
  // used.
  CustomData::_StageCode = "Stage_9_9_9";
  EXPECT_EQ(MyUtil::GetNewStageData("Stage_1_2_1")->_StageCodeList.front(), "Stage_1_2_1");
  EXPECT_TRUE(Logs().Contains("the developer stage Stage_9_9_9 has no row"));

  CustomData::_StageCode.clear();
  // An unknown code still yields an object. Its empty map list is the sign of failure, not a null
  // pointer.
  auto unknown = MyUtil::GetNewStageData("Stage_8_8_1");
  EXPECT_TRUE(unknown->_StageCodeList.empty());
  EXPECT_TRUE(Logs().Contains("Stage_8_8_1 has no stage row; the request has no maps"));
}

TEST_F(StageRequest, ClearKeepsModeLeagueModeAndItemFlag) {
  StageData data;
  data._StageMode = StageMode::League;
  data._LeagueMode = MyLeagueMode::FreeForAll;
  data._IsItemMode = true;
  data._EventCode = "Event_01";
  data._CurrentIndex = 2;
  data._StageCodeList = {"Stage_1_1_1"};
  data._DropItemList = {"Item_000500"};
  data._DropItemListProbability = {5};
  data._Floor = 7;
  data._RewardCoin = data._RewardExp = data._Reward_BP = data._DropItemProbability = 3;
  data._GimmickType = MyGimmickType::Gashi;
  data.Clear();
  EXPECT_EQ(data._StageMode, StageMode::League);
  EXPECT_EQ(data._LeagueMode, MyLeagueMode::FreeForAll);
  EXPECT_TRUE(data._IsItemMode);
  EXPECT_TRUE(data._EventCode.empty());
  EXPECT_TRUE(data._StageCodeList.empty() && data._DropItemList.empty() &&
              data._DropItemListProbability.empty());
  // The values set above are 2, 7 and four times 3, 21 in all, so a field that Clear left alone
  // would keep the sum from reaching 0.
  EXPECT_EQ(data._CurrentIndex + data._Floor + data._RewardCoin + data._RewardExp + data._Reward_BP +
                data._DropItemProbability,
            0);
  // Clear drops the mission object itself instead of emptying it.
  EXPECT_EQ(data._DeliveryData, nullptr);
  EXPECT_EQ(data._GimmickType, MyGimmickType::None);
  // A fresh request has a mission of its own to fill.
  EXPECT_NE(StageData{}._DeliveryData, nullptr);
}

TEST_F(StageRequest, StageNamesByDifficulty) {
  const auto text = [](const char* key) { return MyUtil::GetLocalizeTextWithKey(key); };
  struct Case {
    const char* code;
    std::string expected;
  };
  // The first number carries the difficulty: 1003 reads as 3 with the hard text, 102 as 2 with the
  // normal text, and a plain 2 gets no suffix. The last number, the map, does not appear in the
  // key.
  const Case cases[] = {
      {"Stage_1003_7_1", text("Stage/Stage_3_7") + " " + text("Hard_01")},
      {"Stage_102_4_2", text("Stage/Stage_2_4") + " " + text("Normal_01")},
      {"Stage_2_10_2", text("Stage/Stage_2_10")},
  };
  for (const Case& c : cases) EXPECT_EQ(MyUtil::GetStageName(c.code), c.expected) << c.code;
  // The expected names use the same lookup, so a missing key would give the same fallback text on
  // both sides. The log count rules that out.
  EXPECT_EQ(Logs().Count(": 번역 키가 없습니다."), 0);
}

TEST_F(StageRequest, RunResetClearsTheRunsBookkeeping) {
  MainSceneMgr::_StageData = MyUtil::GetNewStageData("Stage_1_2_1");
  MainSceneMgr::_PlayTime = 120;
  MainSceneMgr::_GetCoin = 55;
  MainSceneMgr::_GetItemList.push_back(std::make_shared<ItemData>());
  MyUtil::ResetMainSceneData();
  EXPECT_EQ(MainSceneMgr::_PlayTime, 0);
  EXPECT_EQ(MainSceneMgr::_GetCoin, 0);
  EXPECT_TRUE(MainSceneMgr::_GetItemList.empty());
  // The reset empties the request in place: the object stays and its map list goes.
  ASSERT_TRUE(MainSceneMgr::_StageData);
  EXPECT_TRUE(MainSceneMgr::_StageData->_StageCodeList.empty());
  // Without a request there is nothing to clear.
  MainSceneMgr::_StageData.reset();
  MyUtil::ResetMainSceneData();
}

TEST_F(StageRequest, MonsterNamesAndTheBook) {
  const Monster_DbRow& row = TableRegistry::_Monster_DB->Rows.front();
  // Rows and rowNames run in parallel, so the two front entries belong to the same monster.
  const std::string mobCode(TableRegistry::_Monster_DB->rowNames.front());
  EXPECT_EQ(MyUtil::GetMonsterNameWithMobCode(mobCode),
            MyUtil::GetLocalizeTextWithKey("Monster/" + row._PrefabName));
  EXPECT_EQ(MyUtil::ConvertMobCodeToPrefabName(mobCode), row._PrefabName);
  EXPECT_EQ(MyUtil::ConvertMobCodeToPrefabName("Mob_Missing"), "");
  // Without a row the code itself takes the place of the prefab name in the key, and the lookup
  // answers with its missing-key text.
  EXPECT_EQ(MyUtil::GetMonsterNameWithMobCode("Mob_Missing"), "Monster/Mob_Missing: 번역 키가 없습니다.");
  EXPECT_TRUE(Logs().Contains("GetMonsterNameWithMobCode: Mob_Missing has no monster row"));

  EXPECT_TRUE(MyUtil::AddMonsterCodeInBook("Orc_01"));
  EXPECT_TRUE(MyUtil::AddMonsterCodeInBook("Slime_01"));
  // A repeated code is refused, and the book keeps the order of first entry.
  EXPECT_FALSE(MyUtil::AddMonsterCodeInBook("Orc_01"));
  EXPECT_EQ(Record()._MonsterBookList, (std::vector<std::string>{"Orc_01", "Slime_01"}));
}

TEST_F(StageRequest, NewStagesAreTheOpenedUnclearedOnes) {
  Record()._NewStageCodeList = {"Stage_1_3_1"};
  EXPECT_TRUE(MyUtil::CheckNewStage("Stage_1_3_1"));
  EXPECT_FALSE(MyUtil::CheckNewStage("Stage_1_2_1"));
}

}  // namespace
}  // namespace qv
