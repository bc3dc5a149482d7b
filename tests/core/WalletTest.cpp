/*
 * Checks how an owner gains and loses coins, cash, keys and experience. The tests put starting
 * values straight into Record(), call the matching method on Owner(), then read the same record
 * back, along with the saved copy, the log or the scene where those matter. The fixture also
 * counts ReloadTopInfo events, so a test can tell a change that refreshes the display from a
 * refusal that stays silent. Limits get the most attention: short balances, negative amounts,
 * 64-bit overflow, full inventories and level caps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "OwnerFixture.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "engine/scene/Scene.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "shops/GotoShopUI.h"

namespace {

using coretest::OwnerTest;
using qv::UserMgr;
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

class WalletTest : public OwnerTest {
 protected:
  void SetUp() override {
    OwnerTest::SetUp();
    UserMgr::ReloadTopInfo.Add([this] { ++raised; });
  }
  int raised = 0;
  // Counts only root objects with this exact clone name. Prompts stay open between calls, so the
  // number grows within a test: one after a short SubCoin, two after a short SubCash.
  int Prompts() {
    int count = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects()) {
      if (root->Name() == "GotoShopUI(Clone)") ++count;
    }
    return count;
  }
};

struct SpendCase {
  const char* name;
  bool cash;
  bool noUI;
  std::int64_t balance;
  std::int32_t amount;
  bool ok;
  std::int64_t after;
};

// Covering the cost exactly counts as enough, and a cost of zero succeeds on an empty purse. A
// negative cost is refused; subtracting it would add money instead.
TEST_F(WalletTest, SpendingTakesTheAmountOnlyWhenTheBalanceCoversIt) {
  const SpendCase cases[] = {
      {"coin exact", false, false, 100, 100, true, 0},
      {"coin short", false, false, 99, 100, false, 99},
      {"coin no prompt", false, true, 99, 100, false, 99},
      {"coin zero", false, false, 0, 0, true, 0},
      {"coin huge balance", false, false, kMax64, kMax32, true, kMax64 - kMax32},
      {"coin negative cost", false, false, 10, -50, false, 10},
      {"cash exact", true, false, 5, 5, true, 0},
      {"cash short", true, false, 3, 5, false, 3},
      {"cash negative cost", true, false, 10, -5, false, 10},
  };
  for (const SpendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Binding a reference to the chosen balance lets the check after the call read the field that
    // was set, for coins and cash alike.
    std::int64_t& balance = c.cash ? Record()._Cash : Record()._Coin;
    balance = c.balance;
    raised = 0;
    // noUI matters for coin cases only, as the cash branch is chosen first.
    bool ok = c.cash   ? Owner().SubCash(c.amount)
              : c.noUI ? Owner().SubCoinNoUI(c.amount)
                       : Owner().SubCoin(c.amount);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(balance, c.after);
    // A successful spend raises the event once, even at zero cost, while a refusal raises none.
    EXPECT_EQ(raised, c.ok ? 1 : 0);
  }
}

TEST_F(WalletTest, ShortBalanceOpensOnePromptForSubCoinAndSubCashOnly) {
  Record()._Coin = 10;
  Record()._Cash = 10;
  // No prompt template is registered yet, so the shortage can only be logged. The spend must still
  // be refused.
  EXPECT_FALSE(Owner().SubCoin(11));
  EXPECT_TRUE(Logs().Contains("there is no go-to-shop prompt \"UI/GotoShopUI\""));

  qv::GotoShopUI::RegisterTemplates();
  EXPECT_FALSE(Owner().SubCoin(11));
  EXPECT_EQ(Prompts(), 1);
  EXPECT_FALSE(Owner().SubCoinNoUI(11));
  EXPECT_EQ(Prompts(), 1);
  EXPECT_FALSE(Owner().SubCash(11));
  EXPECT_EQ(Prompts(), 2);
  EXPECT_FALSE(Owner().SubCoin(-1)) << "a negative cost is refused without a prompt";
  EXPECT_EQ(Prompts(), 2);
}

TEST_F(WalletTest, SubCashSavesBeforeItReturnsAndAShortageSavesNothing) {
  Record()._Cash = 3;
  EXPECT_FALSE(Owner().SubCash(5));
  // This has to come before the successful spend below, which does save and would make the check
  // meaningless.
  EXPECT_FALSE(AnythingSaved());
  Record()._Cash = 10;
  // Starting at -1 separates a handler that never ran from one that ran and found nothing saved,
  // which gives 0.
  int savedInHandler = -1;
  UserMgr::ReloadTopInfo.Add([&] { savedInHandler = AnythingSaved() ? 1 : 0; });
  EXPECT_TRUE(Owner().SubCash(5));
  EXPECT_EQ(savedInHandler, 0) << "the event comes before the save";
  EXPECT_EQ(Saved()._Cash, 5);
  Record()._Coin = 100;
  EXPECT_TRUE(Owner().SubCoin(40));
  // The saved copy dates from the cash spend, before the coins were set to 100. A save by SubCoin
  // would have stored 60 here.
  EXPECT_EQ(Saved()._Coin, 0) << "coin spending leaves saving to the caller";
}

struct AddCase {
  const char* name;
  std::int64_t balance;
  std::int32_t amount;
  std::int64_t after;
};

// Sums are clamped at both ends: kMax64 - 5 plus 10 stays at kMax64 instead of overflowing, and 20
// minus 30 stops at 0.
TEST_F(WalletTest, AddingNeverWrapsAndNeverGoesBelowZero) {
  const AddCase cases[] = {
      {"plain", 0, 250, 250},
      {"max int twice", kMax32, kMax32, 2 * static_cast<std::int64_t>(kMax32)},
      {"at the 64-bit limit", kMax64 - 5, 10, kMax64},
      {"negative lowers", 100, -30, 70},
      {"negative stops at 0", 20, -30, 0},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    Record()._Coin = c.balance;
    Record()._Cash = c.balance;
    Owner().AddCoin(c.amount);
    Owner().AddCash(c.amount);
    EXPECT_EQ(Record()._Coin, c.after);
    EXPECT_EQ(Record()._Cash, c.after);
  }
  // raised is not reset inside the loop, so five cases with one AddCoin and one AddCash each give
  // 10. Clamped and negative amounts raise the event too.
  EXPECT_EQ(raised, 10);
}

TEST_F(WalletTest, AddCoinCountsTheCoinAchievementUnlessItIsDone) {
  ASSERT_GE(Record()._AchievementList.size(), 10u) << "start-up adds the table's achievements";
  // The list counts from 0, so index 9 holds Achievement_10. The code is asserted next because a
  // reordered table would otherwise test another achievement.
  qv::MyAchievementData& coins = *Record()._AchievementList[9];
  ASSERT_EQ(coins._AchievementCode, "Achievement_10");
  EXPECT_EQ(coins._Lv, 1);
  Owner().AddCoin(500);
  Owner().AddCoin(-30);
  EXPECT_EQ(coins._CurrentValue, 470);
  // 470 coins left: a loss of 1000 stops at 0 and takes 470 of the progress, not 1000.
  Owner().AddCoin(-1000);
  EXPECT_EQ(Record()._Coin, 0);
  EXPECT_EQ(coins._CurrentValue, 0);
  Owner().AddCoin(-5);
  EXPECT_EQ(coins._CurrentValue, 0) << "nothing taken from an empty purse";
  Owner().AddCoin(470);
  // Once the achievement is done its progress is frozen, so the 500 coins added next leave it at
  // 470.
  coins._Done = true;
  Owner().AddCoin(500);
  EXPECT_EQ(coins._CurrentValue, 470);
}

TEST_F(WalletTest, KeysStackAndAreSpentAcrossStacksWithOneQuestReportEach) {
  Record()._MyQuestData._QuestCode = qv::MyQuestCode::Use_Key_01;
  Record()._MyQuestData._Goal = 10;
  Owner().AddKey(2);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000500"), 2);
  // Two keys cannot pay for three. The refusal must not take the two or move the quest on.
  EXPECT_FALSE(Owner().SubKey(3));
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 0);

  AddEntry("Item_000500", 3);  // a second stack, as an old save may hold
  EXPECT_TRUE(Owner().SubKey(4));
  // Stacks of 2 and 3 hold 5 keys. Taking 4 empties one stack, which leaves the inventory, and
  // keeps 1 key in the other. The quest advances by the number of keys spent, not by one per call.
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000500"), 1);
  EXPECT_EQ(Record()._Inventory.size(), 1u);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 4);
  EXPECT_EQ(raised, 1) << "spending keys does not raise the event";
  EXPECT_FALSE(Owner().SubKey(-2));
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000500"), 1);

  Owner().AddKey(500);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000500"), 99) << "the key limit";
}

TEST_F(WalletTest, KeysForAFullInventoryWithoutAKeyStackAreLoggedAsLost) {
  // The single slot goes to another item, so the keys have neither a stack to join nor a free
  // slot.
  Record()._CurrentInventorySlotCount = 1;
  AddEntry("Item_000001", 1);
  Owner().AddKey(3);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000500"), 0);
  EXPECT_TRUE(Logs().Contains("the inventory took none of 3 keys"));
}

struct ExpCase {
  const char* name;
  int level;
  int maxLv;
  int exp;
  int add;
  bool gained;
  int levelAfter;
  int expAfter;
};

// Reaching a threshold exactly raises the level and leaves 0. Adding 102 at level 1 pays 30 and
// then 67, which leaves 5 at level 3. When a gain runs into the cap, the rest is cut to one below
// the next threshold, so 1000 ends at level 2 with 66 of 67. A character already at the cap keeps
// its experience unchanged.
TEST_F(WalletTest, ExperienceRaisesLevelsUpToTheCap) {
  // Char_01: level 1 needs 30, level 2 needs 67, level 3 needs 114; 60 levels.
  const ExpCase cases[] = {
      {"below a level", 1, 30, 0, 29, false, 1, 29},
      {"one level", 1, 30, 10, 20, true, 2, 0},
      {"two levels with rest", 1, 30, 0, 30 + 67 + 5, true, 3, 5},
      {"at the cap", 5, 5, 7, 100, false, 5, 7},
      {"at the table's last level", 60, 99, 7, 100, false, 60, 7},
      {"stops at the cap", 1, 2, 0, 1000, true, 2, 66},
      {"negative refused", 1, 30, 10, -5, false, 1, 10},
  };
  for (const ExpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // AddExp takes no character argument, so those of earlier cases are removed first.
    Record()._CharList.clear();
    auto character = AddChar(c.level, c.maxLv);
    character->_Exp = c.exp;
    EXPECT_EQ(Owner().AddExp(c.add), c.gained);
    EXPECT_EQ(character->_Level, c.levelAfter);
    EXPECT_EQ(character->_Exp, c.expAfter);
  }
}

TEST_F(WalletTest, ExperienceRecomputesTheStatsAndNeedsACharacter) {
  EXPECT_FALSE(Owner().AddExp(10));
  auto character = AddChar(1, 30);
  // AddExp returns false both without a character and without a level gained. The stats check
  // below is what shows that this call did its work.
  EXPECT_FALSE(Owner().AddExp(1));
  EXPECT_GT(character->_PassiveData._MaxHP, 0) << "stats rebuilt even without a level";
}

}  // namespace
