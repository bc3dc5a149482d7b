/*
 * Checks the monster and boss tables together with the helpers that turn a monster code into a
 * prefab name, a row and level into stats, and weighted boss actions into a bag. The helpers are
 * tried on hand-made input first, including lists that are too short, and the loaded rows are then
 * held to stricter shapes. The two tables are tied both ways: a boss key needs a monster row, and
 * a monster using a boss's template needs a boss row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "tables/Boss_Db.h"
#include "tables/Monster_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class MonsterDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
  const Monster_Db& table() const { return *TableRegistry::_Monster_DB; }
};

TEST_F(MonsterDb, KeyPositions) {
  ASSERT_EQ(table().rowNames.size(), 234u);
  // Positions count from 0, so the last of the 234 rows is at 233. The same monster can appear
  // again under a key ending in "_n" or "_h", and those are separate rows.
  const std::vector<std::pair<std::string, int>> cases = {
      {"Dungeon_Slime_01", 0},   {"Dungeon_Skele_Archer_02", 15}, {"Orc_0101", 16},
      {"Spider_Boss_0101", 29},  {"Orc_Boss_0101_n", 120},        {"Orc_0101_h", 160},
      {"Robot_Boss_0401_h", 233}};
  for (const auto& [key, position] : cases) {
    EXPECT_EQ(table().rowNames[static_cast<size_t>(position)], key);
    EXPECT_EQ(table().GetRow(key), &table().Rows[static_cast<size_t>(position)]) << key;
  }
  EXPECT_EQ(static_cast<int>(Monster_Db::rowIds::Robot_Boss_0401_h), 233);
  EXPECT_NE(table().GetRow("Spider_Boss_0101"), table().GetRow("Spider_Boss_0101_n"));
  engine::LogCapture capture;
  // Lookup is case-sensitive, so this fails just like an unknown code. The count of two below is
  // one log line from each of the two failing calls.
  EXPECT_EQ(table().GetRow("dungeon_slime_01"), nullptr);
  EXPECT_EQ(MyUtil::ConvertMobCodeToPrefabName("Slime_9999"), "");
  EXPECT_EQ(capture.Texts().size(), 2u);
  EXPECT_EQ(MyUtil::ConvertMobCodeToPrefabName("Slime_0101"), "Slime_01");
}

TEST_F(MonsterDb, LevelStats) {
  Monster_DbRow row;
  row._ATK = 10;
  row._DEF = 4;
  row._HP = 100;
  row._Inc_Stat = {5, 2, 50};
  // Growth is applied level - 1 times: at level 3 attack is 10 + 2 * 5 = 20, defence 4 + 2 * 2 = 8
  // and health 100 + 2 * 50 = 200. The danger estimate leaves health at 0.
  EXPECT_EQ(MyUtil::GetMonsterBattleStats(row, 3), (MyUtil::MonsterStats{20, 8, 200}));
  EXPECT_EQ(MyUtil::GetMonsterDangerStats(row, 3), (MyUtil::MonsterStats{20, 8, 0}));
  // Without growth numbers the base stats hold at any level.
  row._Inc_Stat = {};
  EXPECT_EQ(MyUtil::GetMonsterBattleStats(row, 9), (MyUtil::MonsterStats{10, 4, 100}));
  // Two numbers: the battle applies no growth, the danger estimate grows attack and defence.
  row._Inc_Stat = {5, 2};
  EXPECT_EQ(MyUtil::GetMonsterBattleStats(row, 3), (MyUtil::MonsterStats{10, 4, 100}));
  EXPECT_EQ(MyUtil::GetMonsterDangerStats(row, 3), (MyUtil::MonsterStats{20, 8, 0}));
  // One number: the estimate reads the missing defence growth as 0.
  row._Inc_Stat = {5};
  EXPECT_EQ(MyUtil::GetMonsterDangerStats(row, 3), (MyUtil::MonsterStats{20, 4, 0}));
}

TEST_F(MonsterDb, BossBags) {
  // Each action goes into the bag as many times as its weight, in list order, so a weight of 0
  // leaves "C" out.
  EXPECT_EQ(MyUtil::GetBossActionBag({"A", "B", "C"}, {3, 1, 0}),
            (std::vector<std::string>{"A", "A", "A", "B"}));
  // A negative weight adds nothing, and the third weight is ignored because it has no action. In
  // the next case the reverse holds: an action without a weight is left out.
  EXPECT_EQ(MyUtil::GetBossActionBag({"A", "B"}, {-2, 1, 5}), std::vector<std::string>{"B"});
  EXPECT_EQ(MyUtil::GetBossActionBag({"A", "B"}, {2}), (std::vector<std::string>{"A", "A"}));

  const Boss_Db& bosses = *TableRegistry::_Boss_DB;
  ASSERT_EQ(bosses.rowNames.size(), 15u);
  EXPECT_EQ(bosses.rowNames[0], "Spider_Boss_0101");
  EXPECT_EQ(bosses.rowNames[9], "Robot_Boss_0401_n");
  EXPECT_EQ(bosses.rowNames[14], "Robot_Boss_0401_h");
  for (size_t i = 0; i < bosses.Rows.size(); ++i) {
    const Boss_DbRow& row = bosses.Rows[i];
    const std::string key(bosses.rowNames[i]);
    EXPECT_NE(table().GetRow(key), nullptr) << key;
    // The bag tolerates lists of different lengths by dropping the surplus, so a mismatch in the
    // content would go unnoticed without this check.
    EXPECT_EQ(row._HP_100_Action.size(), row._HP_100_Probability.size()) << key;
    EXPECT_EQ(row._HP_50_Action.size(), row._HP_50_Probability.size()) << key;
    EXPECT_FALSE(MyUtil::GetBossActionBag(row._HP_100_Action, row._HP_100_Probability).empty()) << key;
    EXPECT_FALSE(MyUtil::GetBossActionBag(row._HP_50_Action, row._HP_50_Probability).empty()) << key;
    EXPECT_FALSE(row._Action_Cool_Time.empty()) << key;
  }
}

// What the battle reads without guarding: list shapes, and templates that fight with
// actions belong to codes that have a boss row.
TEST_F(MonsterDb, ContentShapes) {
  const Boss_Db& bosses = *TableRegistry::_Boss_DB;
  // Collects the prefab names that the boss keys convert to, for comparison with each monster's
  // own prefab below.
  std::vector<std::string> actionTemplates;
  for (std::string_view key : bosses.rowNames)
    actionTemplates.push_back(MyUtil::ConvertMobCodeToPrefabName(key));
  for (size_t i = 0; i < table().Rows.size(); ++i) {
    const Monster_DbRow& row = table().Rows[i];
    const std::string key(table().rowNames[i]);
    EXPECT_EQ(row._Inc_Stat.size(), 3u) << key;
    // Attack timing may be left out, but when present it must hold exactly two numbers.
    EXPECT_TRUE(row._ATKTiming.empty() || row._ATKTiming.size() == 2u) << key;
    EXPECT_EQ(row._Skill_ATK.size(), row._Skill_Prefabs.size()) << key;
    if (!row._Skill_Prefabs.empty()) {
      EXPECT_FALSE(row._Skill_Cool_Time.empty()) << key;
    }
    EXPECT_GT(row._ATKSpeed, 0) << key;
    EXPECT_GT(row._HP, 0) << key;
    EXPECT_GT(row._Reward_Coin, 0) << key;
    // The match is by template, while the boss lookup is by the monster's full key. A variant that
    // shares a boss's prefab therefore needs a boss row of its own.
    if (std::find(actionTemplates.begin(), actionTemplates.end(), row._PrefabName) != actionTemplates.end()) {
      EXPECT_NE(bosses.GetRow(key), nullptr) << key << " uses a boss template with actions";
    }
  }
}

}  // namespace
}  // namespace qv
