// The shipped content can be played from the first stage to the last: the unlock chain reaches
// every stage, a new character can win the first stage, prices grow with levels, and the level
// cap can be lifted as far as the later themes ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "check/ContentCheckForms.h"
#include "core/MyUtil.h"
#include "tables/BlackSmith_Db.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Enchant_Db.h"
#include "tables/Evolution_Db.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

// A failed load is a fatal failure inside SetUp, and GoogleTest then skips the test body, so the
// tests below may read the registry pointers without checking that loading worked.
class ContentProgression : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
};

// Theme numbers are a base of 1 to 4 plus a difficulty offset of 0, 100 or 1000, so 102 is theme 2
// at the second difficulty.
const int kThemes[] = {1, 2, 3, 4, 101, 102, 103, 104, 1001, 1002, 1003, 1004};

TEST_F(ContentProgression, TheUnlockChainFromTheFirstStageReachesEveryStage) {
  std::set<std::string> open = {"Stage_1_1_1"};
  std::deque<std::string> todo = {"Stage_1_1_1"};
  bool lastStageSaysSo = false;
  while (!todo.empty()) {
    // The successors are fetched before the pop, because pop_front destroys the string that
    // front() refers to.
    const std::vector<std::string>& next = MyUtil::GetNextStageCode(todo.front());
    todo.pop_front();
    // The emptiness test must come first, as next[0] does not exist in an empty list. The continue
    // keeps the end marker from being queued as if it were a stage code.
    if (!next.empty() && next[0].find("none") != std::string::npos) {
      lastStageSaysSo = true;
      continue;
    }
    // insert reports false in second for a code already open, so a code is queued once and a chain
    // that loops back still ends.
    for (const std::string& code : next)
      if (open.insert(code).second) todo.push_back(code);
  }
  for (int theme : kThemes)
    for (int s = 1; s <= MyUtil::GetStageCount(theme); ++s)
      EXPECT_TRUE(open.count("Stage_" + std::to_string(theme) + "_" + std::to_string(s) + "_1"))
          << theme << "-" << s;
  // An empty successor list also stops the walk, so this asks for an explicit end marker somewhere
  // in the chain.
  EXPECT_TRUE(lastStageSaysSo);
}

TEST_F(ContentProgression, ANewCharacterWinsTheFirstStage) {
  const Char_DbRow* hero = TableRegistry::_Char_DB->GetRow("Char_01_Lv1");
  ASSERT_NE(hero, nullptr);
  // Plain hits without equipment or criticals; the boss swings once a second at most.
  double heroSeconds = 0;  // to fell every monster of the stage
  int worstHitTaken = 0;
  double bossSeconds = 0;  // for the strongest monster to fell the hero alone
  for (const std::string& map : MyUtil::GetStageCodeList("Stage_1_1_1")) {
    const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map);
    ASSERT_NE(row, nullptr);
    // The first wave is copied because the second is appended to it; the shared table row must
    // stay as loaded for later tests.
    std::vector<std::string> mobs = row->_Wave1_Mob_List;
    mobs.insert(mobs.end(), row->_Wave2_Mob_List.begin(), row->_Wave2_Mob_List.end());
    for (const std::string& code : mobs) {
      const Monster_DbRow* mob = TableRegistry::_Monster_DB->GetRow(code);
      ASSERT_NE(mob, nullptr);
      const MyUtil::MonsterStats stats = MyUtil::GetMonsterBattleStats(*mob, row->_Mob_Lv);
      // At least one point of damage gets through, which also keeps the division below away from
      // zero when defence reaches the hero's attack.
      const int dealt = std::max(1, hero->_ATK - stats.def);
      // Hits are counted as fractions: 90 health at 20 damage and 2 hits a second adds 90 / 20 / 2
      // = 2.25 seconds.
      heroSeconds += static_cast<double>(stats.hp) / dealt / hero->_ATKSpeed;
      const int taken = std::max(1, stats.atk - hero->_DEF);
      worstHitTaken = std::max(worstHitTaken, taken);
      bossSeconds =
          std::max(bossSeconds, static_cast<double>(hero->_MaxHP) / taken / std::max(mob->_ATKSpeed, 0.1f));
    }
  }
  EXPECT_LT(heroSeconds, 150.0);  // inside the 180-second countdown, with walking
  // The hero must outlive five of the hardest hits: with 100 health a hit of 19 passes (95) and
  // one of 20 fails (100).
  EXPECT_LT(worstHitTaken * 5, hero->_MaxHP);
  EXPECT_GT(bossSeconds, 30.0);
}

TEST_F(ContentProgression, PricesAndNeedsGrowWithLevels) {
  int lastCost = 0;
  for (int level = 1; level <= MyUtil::GetBlackSmithMaxLv(); ++level) {
    const BlackSmith_DbRow* row = TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(level));
    float low = 0, high = 0;
    ASSERT_TRUE(ContentCheckForms::RangeBounds(row->_Cost, low, high));
    // Costs are range texts, so the lower bounds are compared. Starting from 0 makes the first
    // level's cost positive too.
    EXPECT_GT(low, lastCost) << level;
    lastCost = static_cast<int>(low);
  }
  for (int level = 1; level <= 5; ++level) {
    // The comparison restarts for each item level: prices must rise over the ten steps of one
    // level, not from the last step of one level to the first of the next.
    int last = 0;
    for (int step = 0; step < 10; ++step) {
      const Enchant_DbRow* row = TableRegistry::_Enchant_DB->GetRow(ContentKeys::Enchant(level, step));
      ASSERT_NE(row, nullptr);
      EXPECT_GT(row->_Need_Coin, last) << level << " " << step;
      last = row->_Need_Coin;
    }
  }
  for (const char* kind : {"Weapon", "Shield"})
    for (int level = 2; level <= 4; ++level)
      EXPECT_GT(TableRegistry::_Evolution_DB->GetRow(ContentKeys::Evolution(kind, level))->_Coin_Cost,
                TableRegistry::_Evolution_DB->GetRow(ContentKeys::Evolution(kind, level - 1))->_Coin_Cost);
  // The order matters: each potion is compared with its left neighbour and must both cost more and
  // have the larger effect value.
  const char* potions[] = {"Item_000001", "Item_000002", "Item_000003", "Item_000004", "Item_000005"};
  for (int i = 1; i < 5; ++i) {
    const Item_DbRow* cheap = TableRegistry::_Item_DB->GetRow(potions[i - 1]);
    const Item_DbRow* dear = TableRegistry::_Item_DB->GetRow(potions[i]);
    EXPECT_GT(dear->_BuyPrice, cheap->_BuyPrice);
    EXPECT_GT(dear->_Etc_Value, cheap->_Etc_Value);
  }
  // Levels start at 2 because each row is compared with the one below it.
  for (int c = 1; c <= 5; ++c)
    for (int level = 2; level <= MyUtil::GetCharTableMaxLevel("Char_0" + std::to_string(c)); ++level) {
      const std::string base = "Char_0" + std::to_string(c);
      EXPECT_GT(TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, level))->_MaxExp,
                TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, level - 1))->_MaxExp);
    }
}

TEST_F(ContentProgression, StagesAboveTheStartingLevelCapDropEvolutionStones) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  int highestMobLevel = 0;
  for (int theme : kThemes)
    for (int s = 1; s <= MyUtil::GetStageCount(theme); ++s) {
      const std::string first = "Stage_" + std::to_string(theme) + "_" + std::to_string(s) + "_1";
      const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(first);
      highestMobLevel = std::max(highestMobLevel, row->_Mob_Lv);
      // Monsters above the starting cap mean the player needs evolutions by then, so the stage's
      // first map has to list the stone among its drops.
      if (row->_Mob_Lv > config->_Default_CharMaxLv) {
        const auto& drops = row->_Drop_Item_List;
        EXPECT_NE(std::find(drops.begin(), drops.end(), "Item_000049"), drops.end()) << first;
      }
    }
  // Every evolution adds one level: the stones asked per evolution stay small all the way up.
  const int evolutions = MyUtil::GetCharTableMaxLevel("Char_01") - config->_Default_CharMaxLv;
  // The cost is a base plus a fixed step for each evolution after the first. With base 1, step 1
  // and three evolutions the last asks 1 + 2 * 1 = 3, which just passes.
  EXPECT_LE(config->_Char_Evol_Cost[0] + (evolutions - 1) * config->_Char_Evol_Cost[1], 3);
  // Monsters may stand at most five levels above the highest character level: a table ending at 60
  // allows monsters up to 65.
  EXPECT_GE(MyUtil::GetCharTableMaxLevel("Char_01") + 5, highestMobLevel);
}

}  // namespace
}  // namespace qv
