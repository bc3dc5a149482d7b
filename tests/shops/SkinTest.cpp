/*
 * Tests the skin list and its slots: how many skins a character has, which button each slot shows,
 * which bonus it names, and what buying or wearing a skin changes. The fixture gives the account
 * one character whose worn and owned skins are known. The tests open the list for a base code and
 * either compare the slots or call their touch handlers. Prices and bonuses are set by editing
 * skin rows, so the results checked do not hang on the values in the shipped table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "shops/MyCharUI.h"
#include "shops/SkinSlotUI.h"
#include "shops/SkinUI.h"
#include "tables/Skin_Db.h"
#include "tests/shops/CharFixture.h"

namespace {

using qv::SkinSlotUI;
using qv::SkinUI;

// "Char_01" wears skin 0 and owns skins 0 and 1; the shipped models run 0 to 4.
class SkinTest : public shopstest::CharTest {
 protected:
  void BeforeStart() override {
    CharTest::BeforeStart();
    SkinUI::RegisterTemplates();
  }
  void SetUp() override {
    CharTest::SetUp();
    hero = OnlyChar(10, 40);
    hero->_Skin = {"Char_01_0", "Char_01_1"};
    // The owned skins count towards the character's stats, so these are worked out again after the
    // list of skins is replaced.
    qv::MyUtil::ReloadCharStat();
  }
  // The base code is set before the frame runs, so the slots are there when the list is returned.
  // The result is null if the screen could not be made.
  SkinUI* OpenList(const std::string& base, bool viewOnly) {
    engine::GameObject* made = engine::Instantiate(SkinUI::kPath, uiRoot.Get());
    SkinUI* list = made != nullptr ? made->GetComponent<SkinUI>() : nullptr;
    if (list != nullptr) list->SetCharBaseCode(base, viewOnly);
    RunFrames(1);
    return list;
  }
  static std::vector<SkinSlotUI*> Slots(SkinUI& list) {
    return list.GetGameObject().GetComponentsInChildren<SkinSlotUI>();
  }
  // Joins the names of all active buttons, so a slot that wrongly shows two gives "Equip+Buy" and
  // fails the comparison, and one that shows none gives an empty text.
  static std::string Shown(const SkinSlotUI& slot) {
    std::string shown;
    for (const auto* button : {&slot._InUseBtn, &slot._EquipBtn, &slot._BuyBtn, &slot._NoneBtn})
      if ((*button)->ActiveSelf()) shown += (shown.empty() ? "" : "+") + (*button)->Name();
    return shown;
  }
  qv::Skin_DbRow& SkinRow(const std::string& code) {
    return skinEdits.Edit(qv::TableRegistry::_Skin_DB->GetRow(code));
  }

  std::shared_ptr<qv::CharData> hero;
  shopstest::RowEdits<qv::Skin_DbRow> skinEdits;
};

TEST_F(SkinTest, SkinsAreCountedUpToTheFirstMissingModel) {
  const auto model = [] { return &engine::GameObject::Create("Model"); };
  // Number 2 is left out on purpose. Counting goes 0, 1 and stops at the gap, so model 3 is not
  // reached and the count is 2.
  for (int n : {0, 1, 3}) engine::Resources::Register("Character/MyChar/Char_77_" + std::to_string(n), model);
  SkinUI* list = OpenList("Char_77", false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->_SlotCount, 2);
  EXPECT_EQ(Slots(*list).size(), 2u);
  SkinUI* shipped = OpenList("Char_01", false);
  EXPECT_EQ(shipped->GetSkinCount(), 5);
}

TEST_F(SkinTest, ButtonsFollowWhatTheActiveCharacterWearsAndOwns) {
  SkinUI* list = OpenList("Char_01", false);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> shown;
  for (SkinSlotUI* slot : Slots(*list)) shown.push_back(Shown(*slot));
  // Skin 0 is worn, skin 1 is owned but not worn, and skins 2 to 4 are still for sale.
  EXPECT_EQ(shown, (std::vector<std::string>{"InUse", "Equip", "Buy", "Buy", "Buy"}));
  SkinUI* view = OpenList("Char_01", true);
  // In a view-only list even the worn and owned skins offer nothing to press.
  for (SkinSlotUI* slot : Slots(*view)) EXPECT_EQ(Shown(*slot), "None") << slot->_SkinCode;
}

TEST_F(SkinTest, TheBonusLineShowsTheFirstPositiveStat) {
  qv::Skin_DbRow& attack = SkinRow("Char_01_2");
  // With no health bonus, the attack bonus of 50 is the first positive stat. The critical value of
  // 5 is positive too but comes later, so it must not be shown.
  attack._IncMaxHP = 0;
  attack._IncATK = 50;
  attack._CRI = 5;
  qv::Skin_DbRow& none = SkinRow("Char_01_3");
  // With every stat at zero there is no bonus to name, and the slot shows the text for that
  // instead of a value.
  none._IncMaxHP = none._IncATK = none._IncDEF = none._BossAddDamage = none._IncSkillLv = 0;
  none._CRI = none._ATKSpeed = none._IncMoveSpeed = none._IncCRIDamage = none._IncCoin = 0;
  none._DecBulletDamage = none._DoubleDamage = none._Penetration = none._Miss = 0;
  SkinUI* list = OpenList("Char_01", false);
  ASSERT_NE(list, nullptr);
  const std::vector<SkinSlotUI*> slots = Slots(*list);
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[2]->_BuffNameLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("공격력 증가"));
  EXPECT_EQ(slots[2]->_BuffValueLabel->Text(), "50");
  EXPECT_EQ(slots[2]->_NoBuffLabel->Text(), "");
  EXPECT_EQ(slots[3]->_NoBuffLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("Skin_NoBuff_01"));
  EXPECT_EQ(slots[3]->_BuffValueLabel->Text(), "");
}

TEST_F(SkinTest, ASkinIsPaidInTheCurrencyShownOnceAndSavedWithItsBonus) {
  struct Case {
    int coinPrice, cashPrice;
    std::int64_t coinsAfter, cashAfter;
    const char* shownPrice;
  };
  // The last case has both prices set: cash is shown and paid, 100 less 50, and the coins stay at
  // 10000.
  const std::vector<Case> cases = {
      {3000, 0, 7000, 100, "Coin"},
      {0, 50, 10000, 50, "Cash"},
      {3000, 50, 10000, 50, "Cash"},
  };
  for (const Case& c : cases) {
    // The case before has bought skin 2, so ownership, currencies and stats are set back before
    // the next one.
    hero->_Skin = {"Char_01_0", "Char_01_1"};
    hero->_CurrentSkinIndex = 0;
    Record()._Coin = 10000;
    Record()._Cash = 100;
    qv::Skin_DbRow& row = SkinRow("Char_01_2");
    row._CoinPrice = c.coinPrice;
    row._CashPrice = c.cashPrice;
    row._IncATK = 50;
    qv::MyUtil::ReloadCharStat();
    // Taken after the row was edited but before the skin is owned, so the rise of 50 checked later
    // comes from the purchase alone.
    const int attack = hero->_PassiveData._IncATK;
    SkinUI* list = OpenList("Char_01", false);
    ASSERT_NE(list, nullptr);
    SkinSlotUI& slot = *Slots(*list).at(2);
    EXPECT_TRUE(Child(*slot._BuyBtn, c.shownPrice)->ActiveSelf()) << c.shownPrice;
    slot.TouchBuyBtn();
    RunFrames(1);
    EXPECT_NE(ConfirmText().find(slot._SkinNameLabel->Text()), std::string::npos) << ConfirmText();
    Confirm();
    // A second dialog confirmed for the same skin pays nothing more.
    slot.TouchBuyBtn();
    RunFrames(1);
    Confirm();
    // One payment of 3000 leaves 7000 of the 10000 coins; paying for the second dialog as well
    // would leave 4000.
    EXPECT_EQ(Record()._Coin, c.coinsAfter) << c.shownPrice;
    EXPECT_EQ(Record()._Cash, c.cashAfter) << c.shownPrice;
    EXPECT_EQ(hero->_Skin, (std::vector<std::string>{"Char_01_0", "Char_01_1", "Char_01_2"}));
    // Buying does not put the skin on, so the slot now offers "Equip".
    EXPECT_EQ(hero->_CurrentSkinIndex, 0);
    EXPECT_EQ(hero->_PassiveData._IncATK, attack + 50);
    EXPECT_EQ(Shown(slot), "Equip");
    EXPECT_EQ(Saved()._CharList.at(0)->_Skin.size(), 3u);
    list->Close();
    RunFrames(1);
  }
}

TEST_F(SkinTest, ShortOfCoinsOpensTheShopPromptAndAddsNothing) {
  Record()._Coin = 10;
  SkinUI* list = OpenList("Char_01", false);
  ASSERT_NE(list, nullptr);
  SkinSlotUI& slot = *Slots(*list).at(1);
  // Skin 1 was owned when the slot was built. It is taken away only now, so the purchase is not
  // turned down as already owned and gets as far as the price, which ten coins must not cover.
  hero->_Skin = {"Char_01_0"};
  slot.TouchBuyBtn();
  RunFrames(1);
  Confirm();
  EXPECT_EQ(Open<qv::GotoShopUI>().size(), 1u);
  EXPECT_EQ(hero->_Skin.size(), 1u);
  EXPECT_EQ(Record()._Coin, 10);
}

TEST_F(SkinTest, WearingAnOwnedSkinChangesTheModelAndClosesTheList) {
  // The character panel has to be open before the skin is worn, because the model is swapped
  // there.
  qv::MyCharUI* panel = OpenScreen<qv::MyCharUI>(qv::MyCharUI::kPath);
  ASSERT_NE(panel, nullptr);
  SkinUI* list = OpenList("Char_01", false);
  ASSERT_NE(list, nullptr);
  Slots(*list).at(1)->TouchEquipBtn();
  RunFrames(1);
  EXPECT_EQ(hero->_CurrentSkinIndex, 1);
  EXPECT_FALSE(list->GetGameObject().ActiveSelf());
  // Exactly one child means that the old model is gone and does not stand beside the new one.
  ASSERT_EQ(panel->_CharPos->GetTransform().ChildCount(), 1);
  EXPECT_EQ(panel->_CharPos->GetTransform().GetChild(0)->GetGameObject().Name(), "Char_01_1(Clone)");
}

}  // namespace
