/*
 * Presses the start button of the evolution screen and checks that a press either takes the whole
 * price and raises the level cap by one, or takes nothing and answers with an alert or a prompt.
 * Hero, stones and coins sit in the shared record, so each test fills that record before it opens
 * the screen. The price follows from the cap, not from the hero's level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "shops/CharEvolUI.h"
#include "tests/shops/CharFixture.h"

namespace {

using qv::CharEvolUI;

constexpr const char* kStone = "Item_000049";

// Default cap 20 and costs 1 + k stones, 10,000 + 5,000 k coins for the k-th evolution.
class CharEvolTest : public shopstest::CharTest {
 protected:
  void SetUp() override {
    CharTest::SetUp();
    // Each Config() call stores another copy of the row for the restore, so one reference serves
    // all the edits.
    qv::Config_DbRow& config = Config();
    config._Default_CharMaxLv = 20;
    // k is the cap minus 20: cap 20 gives k = 0, so 1 stone and 10,000 coins; cap 21 gives k = 1,
    // so 2 stones and 15,000 coins.
    config._Char_Evol_Cost = {1, 1, 10000, 5000};
    Record()._CurrentInventorySlotCount = 50;
  }
  CharEvolUI* OpenEvol() { return OpenScreen<CharEvolUI>(CharEvolUI::kPath); }
  // A missing label reads "(none)", so the comparison fails with a clear text instead of a crash.
  static std::string Text(const engine::Ref<engine::Label>& label) {
    return label ? label->Text() : "(none)";
  }
  int Stones() { return qv::MyUtil::GetItemCountFromInventory(kStone); }
};

TEST_F(CharEvolTest, ACappedCharacterPaysStonesAndCoinsForOneMoreLevel) {
  auto character = OnlyChar(20, 20);
  AddEntry(kStone, 5);
  Record()._Coin = 30000;
  CharEvolUI* screen = OpenEvol();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Text(screen->_CostA_ValueLabel), "(5/1)");
  EXPECT_EQ(Text(screen->_CoinCostLabel), "10,000");
  EXPECT_EQ(Text(screen->_CurrentLvLabel), "Lv.20");
  EXPECT_EQ(Text(screen->_MaxLvLabel), "Lv.21");
  screen->TouchStart();
  EXPECT_EQ(character->_MaxLv, 21);
  EXPECT_EQ(Stones(), 4);
  EXPECT_EQ(Record()._Coin, 20000);
  EXPECT_EQ(Saved()._CharList.at(0)->_MaxLv, 21);
  // The record has changed at the press already; the labels are read once the effect time is over.
  RunSeconds(CharEvolUI::kEffectSeconds + 0.1);
  EXPECT_EQ(Text(screen->_CostA_ValueLabel), "(4/2)");
  EXPECT_EQ(Text(screen->_CoinCostLabel), "15,000");
  EXPECT_EQ(Text(screen->_MaxLvLabel), "Lv.22");
  // Below the new cap the next press is refused.
  screen->TouchStart();
  EXPECT_EQ(character->_MaxLv, 21);
  EXPECT_EQ(Alerts().back(), Red("Char_Evol_01"));
}

TEST_F(CharEvolTest, RefusalsChangeNothing) {
  struct Case {
    int level, maxLv, stones;
    std::int64_t coin;
    std::string alert;
  };
  // In turn: level 19 is below its cap of 20, no stone is there for a price of 1, and one stone is
  // there for a price of 2.
  const std::vector<Case> cases = {
      {19, 20, 5, 30000, "Char_Evol_01"},
      {20, 20, 0, 30000, "No_Evol_02"},
      {21, 21, 1, 30000, "No_Evol_02"},
  };
  for (const Case& c : cases) {
    auto character = OnlyChar(c.level, c.maxLv);
    Record()._Inventory.clear();
    if (c.stones > 0) AddEntry(kStone, c.stones);
    Record()._Coin = c.coin;
    CharEvolUI* screen = OpenEvol();
    ASSERT_NE(screen, nullptr);
    screen->TouchStart();
    EXPECT_EQ(Alerts(), std::vector<std::string>{Red(c.alert.c_str())}) << c.level;
    EXPECT_EQ(character->_MaxLv, c.maxLv);
    EXPECT_EQ(Stones(), c.stones);
    EXPECT_EQ(Record()._Coin, c.coin);
    screen->Close();
    // The next case compares the whole alert list, so the old alerts must be gone, and the frame
    // below lets the destruction take effect.
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
      engine::Destroy(&alert->GetGameObject());
    RunFrames(1);
  }
  // Short of stones the count reads red.
  OnlyChar(21, 21);
  Record()._Inventory.clear();
  AddEntry(kStone, 1);
  CharEvolUI* screen = OpenEvol();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Text(screen->_CostA_ValueLabel), "[FF3333](1/2)");
}

TEST_F(CharEvolTest, ShortOfCoinsOpensTheShopPromptOnly) {
  auto character = OnlyChar(20, 20);
  AddEntry(kStone, 3);
  // One coin short of 10,000, with stones enough, so coins alone cause the refusal.
  Record()._Coin = 9999;
  CharEvolUI* screen = OpenEvol();
  ASSERT_NE(screen, nullptr);
  screen->TouchStart();
  RunFrames(1);
  EXPECT_EQ(Open<qv::GotoShopUI>().size(), 1u);
  EXPECT_EQ(character->_MaxLv, 20);
  EXPECT_EQ(Stones(), 3);
  EXPECT_EQ(Record()._Coin, 9999);
}

// Cap 21 costs 2 stones. The two single stacks are used up and leave the inventory, so the other
// item moves to index 0 and the stack of 4 to index 1.
TEST_F(CharEvolTest, SplitStacksPayTheFullCountInInventoryOrder) {
  auto character = OnlyChar(21, 21);
  AddEntry(kStone, 1);
  AddEntry("Item_000001", 1);
  AddEntry(kStone, 1);
  AddEntry(kStone, 4);
  Record()._Coin = 30000;
  CharEvolUI* screen = OpenEvol();
  ASSERT_NE(screen, nullptr);
  screen->TouchStart();
  EXPECT_EQ(character->_MaxLv, 22);
  ASSERT_EQ(Record()._Inventory.size(), 2u);
  EXPECT_EQ(Record()._Inventory[1]->_Count, 4) << "the last stack untouched";
  EXPECT_EQ(Record()._Coin, 15000);
}

TEST_F(CharEvolTest, ACapAtTheLastTableLevelClosesAtOnce) {
  const int last = qv::MyUtil::GetCharTableMaxLevel("Char_01");
  ASSERT_GT(last, 20);
  OnlyChar(last, last);
  AddEntry(kStone, 5);
  // Made directly, not with OpenScreen, because this screen closes itself and OpenScreen would
  // still read the object after its frame.
  engine::Instantiate(CharEvolUI::kPath, uiRoot.Get());
  RunFrames(2);
  EXPECT_TRUE(Open<CharEvolUI>().empty());
  EXPECT_EQ(Alerts().back(), Red("No_Evol_001"));
  EXPECT_EQ(Stones(), 5);
}

}  // namespace
