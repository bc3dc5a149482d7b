/*
 * Checks the stage table and the MyUtil functions that read it: key positions, walks over stages
 * and their maps, code conversions, wave entries and the references to monsters, items and other
 * stages. A stage key holds theme, stage and map number, so Stage_1_5_2 is the second map of stage
 * 5 in theme 1, and the walks rely on these numbers having no gaps. The fixture calls
 * LoadContentTables before each test. One test replaces the table with a short one of its own, and
 * the last test checks the rules for the loaded rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class StageDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
  // Follows the registry pointer at each call, so it gives whichever stage table is in place at
  // that moment.
  const Stage_Db& table() const { return *TableRegistry::_Stage_DB; }
};

TEST_F(StageDb, KeyPositions) {
  // Stops the test if the count differs, because the positions below, up to 358, are used as
  // indexes without a check.
  ASSERT_EQ(table().rowNames.size(), 359u);
  const std::vector<std::pair<std::string, int>> cases = {
      {"Dungeon_01", 0},       {"Dungeon_02", 1},      {"Stage_1_1_1", 2},      {"Stage_1_5_2", 15},
      {"Stage_1_0_1", 30},     {"Stage_1_0_3", 32},    {"Stage_2_1_1", 33},     {"Stage_2_5_3", 47},
      {"Stage_101_1_1", 129},  {"Stage_102_1_1", 157}, {"Stage_1001_1_1", 244}, {"Stage_1002_1_1", 272},
      {"Stage_1004_10_2", 358}};
  for (const auto& [key, position] : cases) {
    EXPECT_EQ(table().rowNames[static_cast<size_t>(position)], key);
    EXPECT_EQ(table().GetRow(key), &table().Rows[static_cast<size_t>(position)]) << key;
  }
  EXPECT_EQ(static_cast<int>(Stage_Db::rowIds::Stage_1004_10_2), 358);
  engine::LogCapture capture;
  // The misses are a third map in a stage that has two, a stage 0 in a theme without one, a stage
  // past the tenth, and a key in the wrong case.
  for (const char* missing : {"Stage_1_5_3", "Stage_101_0_1", "Stage_1_11_1", "stage_1_1_1"})
    EXPECT_EQ(table().GetRow(missing), nullptr) << missing;
  // Each failed lookup logs one line.
  EXPECT_EQ(capture.Texts().size(), 4u);
}

TEST_F(StageDb, StageWalks) {
  engine::LogCapture capture;
  // Stage 11 is missing, which ends the count at 10. The maps of stage 0, such as Stage_1_0_1, are
  // not counted.
  EXPECT_EQ(MyUtil::GetStageCount(1), 10);
  // Probing past the last stage ends the walk without a fault line.
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  for (int theme : {2, 3, 4, 101, 104, 1001, 1004}) EXPECT_EQ(MyUtil::GetStageCount(theme), 10) << theme;
  // A theme without rows counts as 0 stages.
  EXPECT_EQ(MyUtil::GetStageCount(5), 0);

  struct Case {
    const char* code;
    std::vector<std::string> maps;
  };
  // The map number in the given code does not matter: Stage_101_3_2 still gives the list from map
  // 1 on. A stage that does not exist gives an empty list.
  const Case cases[] = {
      {"Stage_1_5_1", {"Stage_1_5_1", "Stage_1_5_2"}},
      {"Stage_2_5_1", {"Stage_2_5_1", "Stage_2_5_2", "Stage_2_5_3"}},
      {"Stage_101_3_2", {"Stage_101_3_1", "Stage_101_3_2", "Stage_101_3_3"}},
      {"Stage_1003_10_1", {"Stage_1003_10_1", "Stage_1003_10_2"}},
      {"Stage_4_0_1", {"Stage_4_0_1", "Stage_4_0_2", "Stage_4_0_3"}},
      {"Stage_9_1_1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MyUtil::GetStageCodeList(c.code), c.maps) << c.code;
}

TEST_F(StageDb, SmallRules) {
  EXPECT_EQ(MyUtil::GetDungeonStageCode(0), "Dungeon_01");
  // The table has only two dungeon rows, and an index as high as 7 still gives an existing key.
  EXPECT_EQ(MyUtil::GetDungeonStageCode(7), "Dungeon_02");
  // The hundreds and thousands are dropped from the theme number: 1003 gives 3 and 102 gives 2.
  EXPECT_EQ(MyUtil::GetBaseTheme(1003), 3);
  EXPECT_EQ(MyUtil::GetBaseTheme(102), 2);
  // The first key uses the base theme and leaves out the map number. The second names the
  // difficulty: themes from 1001 give Hard_01, those from 101 Normal_01, and plain themes an empty
  // text.
  EXPECT_EQ(MyUtil::GetStageNameKeys("Stage_1003_7_1"),
            (std::pair<std::string, std::string>{"Stage/Stage_3_7", "Hard_01"}));
  EXPECT_EQ(MyUtil::GetStageNameKeys("Stage_2_10_2"),
            (std::pair<std::string, std::string>{"Stage/Stage_2_10", ""}));
  EXPECT_EQ(MyUtil::GetStageNameKeys("Stage_104_1_1").second, "Normal_01");
  EXPECT_EQ(MyUtil::GetNextStageCode("Stage_1_1_1"), std::vector<std::string>{"Stage_1_2_1"});
  EXPECT_EQ(MyUtil::GetMobCodeOfWaveEntry("Orc_0101@2"), "Orc_0101");
  EXPECT_EQ(MyUtil::GetMobCodeOfWaveEntry("Orc_0101"), "Orc_0101");
}

// Wave entries may carry an "@" suffix; the readers count the monster before it.
TEST_F(StageDb, WaveEntriesWithSuffixCountTheirMonster) {
  // Only the first three rows are kept, which puts Stage_1_1_1 at index 2 and leaves no later
  // stage that could add to the results.
  Stage_Db stages;
  stages.Rows.assign(table().Rows.begin(), table().Rows.begin() + 3);
  stages.Rows[2]._Wave1_Mob_List = {"Orc_0101@boss", "Slime_0101"};
  // An "@" with nothing after it must be cut off as well.
  stages.Rows[2]._Wave2_Mob_List = {"Bat_0101@"};
  WakeWithReplacement(stages);
  const Monster_Db& monsters = *TableRegistry::_Monster_DB;
  // Taken from the monster table, so a changed reward in the content does not break the test.
  const long long expected = monsters.GetRow("Orc_0101")->_Reward_Coin +
                             monsters.GetRow("Slime_0101")->_Reward_Coin +
                             monsters.GetRow("Bat_0101")->_Reward_Coin;
  EXPECT_EQ(MyUtil::GetStageMonsterCoinSum({"Stage_1_1_1"}), expected);
  engine::LogCapture capture;
  // Orc_01 must find the entry Orc_0101@boss, so the suffix is removed before the code is matched
  // with the shorter name.
  std::vector<std::string> book = MyUtil::GetMonsterBookStageList("Orc_01");
  EXPECT_EQ(book, std::vector<std::string>{"Stage_1_1_1"});
}

TEST_F(StageDb, MonsterBookListsEasyStagesOnly) {
  std::vector<std::string> stages = MyUtil::GetMonsterBookStageList("Slime_01");
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), "Stage_1_1_1");
  for (const std::string& code : stages) {
    // A stage is listed once, by its first map.
    EXPECT_EQ(code.substr(code.size() - 2), "_1") << code;
    // Cutting six characters removes "Stage_", and stoi stops at the next underscore, so
    // Stage_2_5_1 gives 2. Themes from 100 up are the harder versions.
    EXPECT_LT(std::stoi(code.substr(6)), 100) << code;
  }
  EXPECT_TRUE(MyUtil::GetMonsterBookStageList("Spider_Boss_02") == std::vector<std::string>{"Stage_1_10_1"});
}

// The rules the battle and stage readers take for granted.
TEST_F(StageDb, ContentReferencesAndLists) {
  const Monster_Db& monsters = *TableRegistry::_Monster_DB;
  const Item_Db& items = *TableRegistry::_Item_DB;
  // Gathers the codes that any row opens. It must be complete before the theme loop below looks
  // for stages that nothing opens.
  std::set<std::string> opened;
  for (size_t i = 0; i < table().Rows.size(); ++i) {
    const Stage_DbRow& row = table().Rows[i];
    const std::string key(table().rowNames[i]);
    EXPECT_FALSE(row._Map.empty()) << key;
    EXPECT_FALSE(row._Wave1_Mob_List.empty()) << key;
    for (const auto* wave : {&row._Wave1_Mob_List, &row._Wave2_Mob_List})
      for (const std::string& entry : *wave) {
        // Loaded content uses plain codes, which lets the next check look the entry up as it
        // stands.
        EXPECT_EQ(entry.find('@'), std::string::npos) << key;
        EXPECT_NE(monsters.GetRow(entry), nullptr) << key << " " << entry;
      }
    // Item and weight belong together by index, so the two lists must have the same length.
    EXPECT_EQ(row._Drop_Item_List.size(), row._Drop_Item_List_Probability.size()) << key;
    int weights = 0;
    for (int w : row._Drop_Item_List_Probability) weights += w;
    // With a total weight of 0 there would be nothing to draw from, so a list with items needs a
    // positive sum.
    if (!row._Drop_Item_List.empty()) {
      EXPECT_GT(weights, 0) << key;
    }
    for (const std::string& item : row._Drop_Item_List) EXPECT_NE(items.GetRow(item), nullptr) << key;
    for (const std::string& next : row._Open_StageCode) {
      // A text containing "none" stands for no stage and is not looked up.
      if (next.find("none") == std::string::npos) {
        EXPECT_NE(table().GetRow(next), nullptr) << key << " opens " << next;
        opened.insert(next);
      }
    }
    if (!row._Clear_Reward.empty()) {
      // The reward is a code followed by brackets, so "Coin(100)" gives "Coin". Without an opening
      // bracket the whole text is taken as the code.
      const std::string code = row._Clear_Reward.substr(0, row._Clear_Reward.find('('));
      EXPECT_TRUE(code == "Cash" || code == "Coin" || items.GetRow(code)) << key;
      EXPECT_EQ(row._Clear_Reward.back(), ')') << key;
    }
    EXPECT_TRUE(row._Stage_Type == "Normal" || row._Stage_Type == "Boss") << key;
  }
  // Every stage's last map ends with its boss in one wave.
  for (int theme : {1, 2, 3, 4, 101, 102, 103, 104, 1001, 1002, 1003, 1004}) {
    for (int stage = 1; stage <= 10; ++stage) {
      const std::string first = "Stage_" + std::to_string(theme) + "_" + std::to_string(stage) + "_1";
      // The list must hold at least one map, because back() on an empty vector is undefined. The
      // loops therefore name only themes and stages that exist.
      std::vector<std::string> maps = MyUtil::GetStageCodeList(first);
      const Stage_DbRow* last = table().GetRow(maps.back());
      EXPECT_EQ(last->_Stage_Type, "Boss") << maps.back();
      EXPECT_TRUE(last->_Wave2_Mob_List.empty()) << maps.back();
      // A new game starts at this stage, so no other stage has to open it.
      if (first != "Stage_1_1_1") {
        EXPECT_TRUE(opened.count(first)) << first << " is never opened";
      }
    }
  }
  // The new game's first stage holds the first quest's monster.
  std::vector<std::string> firstWave = table().GetRow("Stage_1_1_1")->_Wave1_Mob_List;
  // Compares prefab names instead of codes, so any monster code that converts to Slime_01 is
  // enough.
  EXPECT_NE(std::find_if(
                firstWave.begin(), firstWave.end(),
                [](const std::string& mob) { return MyUtil::ConvertMobCodeToPrefabName(mob) == "Slime_01"; }),
            firstWave.end());
}

}  // namespace
}  // namespace qv
