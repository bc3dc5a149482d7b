/*
 * Checks how a delivery mission is drawn and how it changes a stage's monsters. The draw picks a
 * mission level and a stage, keeps trying until the stage is among the open ones, and otherwise
 * falls back to an open easy stage or gives up with a log line. Tests that draw seed
 * engine::Random first, since both the draw and the RangeToInt function passed into it depend on
 * that shared generator. The wave and monster level helpers work on a row built in the test and
 * need no loaded tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "stages/StageReaders.h"
#include "tables/ContentKeys.h"
#include "tables/Delivery_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class DeliveryDb : public testing::ContentTables {};

// Every first map the draw can name: themes 1-4 at each difficulty, stages 1-10.
std::vector<std::string> EveryStage() {
  std::vector<std::string> codes;
  // The difficulty is added to the theme, so 100 and theme 2 give Stage_102; the three loops make
  // 3 * 4 * 10 = 120 codes.
  for (int difficulty : {0, 100, 1000})
    for (int theme = 1; theme <= 4; ++theme)
      for (int stage = 1; stage <= 10; ++stage)
        codes.push_back("Stage_" + std::to_string(difficulty + theme) + "_" + std::to_string(stage) + "_1");
  return codes;
}

TEST_F(DeliveryDb, KeysByMissionLevel) {
  EXPECT_EQ(ContentKeys::Delivery(3), "Delivery_Lv_3");
  EXPECT_EQ(TableRegistry::_Delivery_DB->rowNames.size(), 6u);
  for (int level = 1; level <= 6; ++level) {
    const Delivery_DbRow* row = TableRegistry::_Delivery_DB->GetRow(ContentKeys::Delivery(level));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Length(), 10);
    EXPECT_TRUE(testing::IsRangeText(row->_StageList));
    EXPECT_TRUE(testing::IsRangeText(row->_Reward_Coin));
    EXPECT_TRUE(testing::IsRangeText(row->_Reward_Key));
    EXPECT_TRUE(testing::IsRangeText(row->_Bullet_Time));
    EXPECT_TRUE(testing::IsRangeText(row->_Homing_Bullet_Time));
    // Zero is allowed and leaves the wave at its own length.
    EXPECT_GE(row->_IncMonsterCount, 0);
  }
}

TEST_F(DeliveryDb, ANewGamesOnlyOpenStageEndsTheDraw) {
  const std::vector<std::string> onlyFirst = {"Stage_1_1_1"};
  // Several seeds are tried because one lucky sequence could hit the only open stage at once.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    const auto stage = StageReaders::DrawDeliveryStage(4, onlyFirst, testing::RangeToInt);
    ASSERT_TRUE(stage.has_value()) << seed;
    EXPECT_EQ(stage->stageCode, "Stage_1_1_1");
    EXPECT_EQ(stage->theme, 1);
    EXPECT_LE(stage->level, 3);
    // The pointers are compared, so the result must refer to the registry's own row for the drawn
    // level, not to a copy or another level's row.
    EXPECT_EQ(stage->row, TableRegistry::_Delivery_DB->GetRow(ContentKeys::Delivery(stage->level)));
  }
}

TEST_F(DeliveryDb, LowLevelsStayEasyAndOnlyHighLevelsGoHard) {
  // One fixed seed feeds all 2000 draws, which makes the exact set expected at the end repeatable.
  engine::Random::InitState(7);
  const std::vector<std::string> every = EveryStage();
  std::set<int> hardLevels;
  for (int i = 0; i < 2000; ++i) {
    const auto stage = StageReaders::DrawDeliveryStage(4, every, testing::RangeToInt);
    ASSERT_TRUE(stage.has_value());
    if (stage->level <= 3) {
      // Themes 1 to 4 carry no difficulty offset, so this rules out both harder groups for levels
      // 1 to 3.
      EXPECT_LE(stage->theme, 4);
    }
    if (stage->theme > 1000) hardLevels.insert(stage->level);
  }
  // Equality checks both directions: levels 4 and 5 must each have drawn a theme above 1000 at
  // least once, and no other level may have.
  EXPECT_EQ(hardLevels, (std::set<int>{4, 5}));
}

TEST_F(DeliveryDb, TheDrawGivesUpWithOneLineWhenNoStageIsOpen) {
  engine::Random::InitState(3);
  engine::LogCapture capture;
  EXPECT_FALSE(StageReaders::DrawDeliveryStage(4, {}, testing::RangeToInt).has_value());
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Delivery mission draw: no opened stage after 10000 tries, "
                                     "and no easy stage is open"});
  // The capture keeps collecting, so it is emptied before each further draw to compare that draw's
  // lines alone.
  capture.Clear();
  EXPECT_FALSE(StageReaders::DrawDeliveryStage(0, EveryStage(), testing::RangeToInt).has_value());
  EXPECT_EQ(capture.Lines().size(), 1u);
  // A level without its row stops the draw before it starts.
  TableCopy<Delivery_Db> threeLevels(*TableRegistry::_Delivery_DB, 3);
  // The shortened copy holds levels 1 to 3 and stays in the registry until the end of the test,
  // when its destructor wakes the shipped tables again.
  capture.Clear();
  EXPECT_FALSE(StageReaders::DrawDeliveryStage(4, EveryStage(), testing::RangeToInt).has_value());
  // The order is part of the check: the registry reports the missing key first, then the draw
  // reports the level it could not use.
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Delivery_Lv_4 is not a member of the rowIds enumeration.",
                                      "Delivery mission draw: no row for mission level 4"}));
}

TEST_F(DeliveryDb, AnUnreachableBoardTakesAnOpenEasyStageAfterItsTries) {
  // Stage 20 lies beyond every level's stage list, and the normal stage is never a fallback.
  const std::vector<std::string> open = {"Stage_2_20_1", "Stage_3_20_1", "Stage_102_20_1", "Stage_2_20_2"};
  // Gathers the fallback picks over all seeds. Stage_2_20_2 is in the open list to show that a
  // second map is not taken either.
  std::set<std::string> taken;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    // A new capture for each seed keeps the warning of one draw out of the comparison for the
    // next.
    engine::LogCapture capture;
    const auto stage = StageReaders::DrawDeliveryStage(4, open, testing::RangeToInt);
    ASSERT_TRUE(stage.has_value());
    taken.insert(stage->stageCode);
    EXPECT_EQ(stage->theme, stage->stageCode == "Stage_2_20_1" ? 2 : 3);
    EXPECT_EQ(stage->row, TableRegistry::_Delivery_DB->GetRow(ContentKeys::Delivery(stage->level)));
    EXPECT_EQ(
        capture.Texts(engine::LogLevel::Warning),
        std::vector<std::string>{"Delivery mission draw: no opened stage after 10000 tries; the mission "
                                 "takes the open stage " +
                                 stage->stageCode});
  }
  // Both easy stages must turn up within the twelve seeds, so a fallback that settled on the first
  // open one would fail.
  EXPECT_EQ(taken, (std::set<std::string>{"Stage_2_20_1", "Stage_3_20_1"}));
}

TEST(DeliveryStageTheme, OnlyFirstMapCodesOfThreeNumbers) {
  // The rejected codes each break one rule: a last number other than 1, too few or too many
  // numbers, a letter or nothing in place of a number, or another prefix.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"Stage_1_1_1", 1},           {"Stage_1004_10_1", 1004},      {"Stage_1_1_2", std::nullopt},
      {"Stage_1_1", std::nullopt},  {"Stage_x_1_1", std::nullopt},  {"Dungeon_01", std::nullopt},
      {"Stage_1__1", std::nullopt}, {"Stage_1_2_3_1", std::nullopt}};
  for (const auto& [code, theme] : cases) EXPECT_EQ(StageReaders::FirstMapTheme(code), theme) << code;
}

TEST(DeliveryWave, LengthenedCopyKeepsTheBossLastAndOnce) {
  using Wave = std::vector<std::string>;
  struct Case {
    Wave wave;
    int increase;
    bool boss;
    Wave expected;
  };
  // Without a boss, 5 more monsters repeat the wave from its start: 3 + 5 = 8. With a boss the
  // expected result is 7, which matches five steps a b c a b with c left out: two monsters, four
  // extras, then the boss. A wave of only a boss therefore stays as it is.
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, 5, false, {"a", "b", "c", "a", "b", "c", "a", "b"}},
      {{"a", "b", "c"}, 5, true, {"a", "b", "a", "b", "a", "b", "c"}},
      {{"a", "b", "c"}, 2, false, {"a", "b", "c", "a", "b"}},
      {{"a", "b", "c"}, 0, true, {"a", "b", "c"}},
      {{"a"}, 2, false, {"a", "a", "a"}},
      {{"a"}, 2, true, {"a"}},
      {{}, 3, true, {}},
  };
  for (const Case& c : cases) {
    Delivery_DbRow row;
    row._IncMonsterCount = c.increase;
    EXPECT_EQ(StageReaders::GetDeliveryWave(c.wave, row, c.boss), c.expected) << c.increase << " " << c.boss;
  }
}

TEST(DeliveryMonsterLevel, AddsTheLevelStepAndAShareOfTheCharactersLevelHalfToEven) {
  Delivery_DbRow row;
  row._Inc_Level = 2;
  row._Add_UserLv = 0.5f;
  // The sum is 10 + 2 + 6 = 18; rounding halves upwards would give 19. The next case, 10 + 2 + 8 =
  // 20, rules out plain truncation.
  EXPECT_EQ(StageReaders::GetDeliveryMonsterLevel(10, row, 13), 18);  // 6.5 rounds to 6
  EXPECT_EQ(StageReaders::GetDeliveryMonsterLevel(10, row, 15), 20);  // 7.5 rounds to 8
  // With no share the character's level drops out, leaving 10 + 2 = 12 even at level 40.
  row._Add_UserLv = 0.0f;
  EXPECT_EQ(StageReaders::GetDeliveryMonsterLevel(10, row, 40), 12);
}

}  // namespace
}  // namespace qv
