/*
 * Checks the inventory screen's tabs, equipping, batch mode, slot reuse and expansion tile, the
 * equipment book's texts and the sell dialog. The tests stock the record first, then open the
 * screen or a dialog under the shared root and call its handlers directly, as a tap would. Results
 * are read from the widgets and the record, and where saving matters also from the saved copy.
 * Slots are told apart by unique id, because several entries can share an item code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "items/BookSlot.h"
#include "items/EquipItemData.h"
#include "items/EquipmentBookUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/ItemSlotLock.h"
#include "items/MyInventoryUI.h"
#include "items/SellUI.h"
#include "meta/MyQuestCode.h"
#include "meta/MyQuestData.h"
#include "tables/Config_Db.h"
#include "tests/items/InventoryFixture.h"

namespace {

using qv::MyInventoryUI;
using qv::MyUtil;

using itemstest::InventoryScreenTest;

// A tab hides nothing: it dims the slots of other kinds and moves them to the end. Six entries are
// stocked, so each case must list six slots, such as three weapons and three dimmed slots under
// Equipment, or one material and five dimmed slots under Money.
TEST_F(InventoryScreenTest, FiltersShowTheirKindsWornFirstUnderAllAndDimmedSlotsLast) {
  Hero();
  Stock("Weapon_000001", 1, 0.1f);
  const int worn = Stock("Weapon_000001", 1, 0.1f)->_UniqueId;
  Stock("Weapon_000012", 1, 1.0f);  // the strongest piece, not worn
  Stock("Crystal_010100");
  Stock("Item_000020", 5);
  Stock("Item_000001", 3);
  Wear(worn);
  MyInventoryUI& screen = Open();
  struct Case {
    const char* code;
    std::vector<std::string> shownFirst;  // the leading shown slots
    std::vector<std::string> dimmed;      // the dimmed slots, which come last
  };
  const Case cases[] = {
      {"All", {"Weapon_000001"}, {}},
      {"Equipment", {"Weapon_000012"}, {"~Crystal_010100", "~Item_000020", "~Item_000001"}},
      {"Consume", {}, {"~Weapon_000001", "~Weapon_000001", "~Weapon_000012", "~Item_000020"}},
      {"Money",
       {"Item_000020"},
       {"~Weapon_000001", "~Weapon_000001", "~Weapon_000012", "~Crystal_010100", "~Item_000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    screen.StartSort(c.code);
    const std::vector<std::string> order = Order(screen);
    ASSERT_EQ(order.size(), 6u);
    // Only the leading codes are fixed. Consume leaves them empty, and its two shown slots are
    // looked for by code further down.
    for (std::size_t i = 0; i < c.shownFirst.size(); ++i) EXPECT_EQ(order[i], c.shownFirst[i]);
    std::vector<std::string> dimmed;
    bool seenDimmed = false;
    for (const std::string& code : order) {
      if (code[0] == '~') {
        seenDimmed = true;
        dimmed.push_back(code);
      } else {
        EXPECT_FALSE(seenDimmed) << "a shown slot after a dimmed one";
      }
    }
    std::sort(dimmed.begin(), dimmed.end());
    std::vector<std::string> expected = c.dimmed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dimmed, expected);
  }
  // The worn piece is first under "All" and not under "Equipment".
  screen.StartSort("All");
  // Two entries have the code Weapon_000001, so only the id proves that the worn one leads.
  EXPECT_EQ(MyInventoryUI::IconOf(*screen.LiveSlots()[0])->_UniqueID, worn);
  screen.StartSort("Equipment");
  EXPECT_NE(MyInventoryUI::IconOf(*screen.LiveSlots()[0])->_UniqueID, worn);
  // Consumables list the crystal and the potion, not the material.
  screen.StartSort("Consume");
  const std::vector<std::string> consume = Order(screen);
  EXPECT_NE(std::find(consume.begin(), consume.end(), "Crystal_010100"), consume.end());
  EXPECT_NE(std::find(consume.begin(), consume.end(), "Item_000001"), consume.end());
}

TEST_F(InventoryScreenTest, EquippingClearsTheSelectionUnequippingKeepsItAndUsedUpSlotsStayOff) {
  Hero();
  const int sword = Stock("Weapon_000001")->_UniqueId;
  auto potion = Stock("Item_000001", 2);
  MyInventoryUI& screen = Open();
  screen.TouchItem(SlotOf(screen, sword));
  EXPECT_TRUE(ActionOn(screen, 2));
  EXPECT_FALSE(screen._ActionBtn[3]->ActiveSelf());
  screen.EquipItem();
  EXPECT_TRUE(MyUtil::CheckEquipItem(sword));
  EXPECT_EQ(screen._SelectItemIcon.Get(), nullptr);
  EXPECT_TRUE(ActionOn(screen, 8));
  EXPECT_FALSE(screen._ActionBtn[2]->ActiveSelf());
  EXPECT_FALSE(screen._DetailUI->ActiveSelf());

  // Equipping cleared the selection, so the sword has to be touched again before it can be taken
  // off.
  screen.TouchItem(SlotOf(screen, sword));
  EXPECT_TRUE(ActionOn(screen, 3));
  screen.UnEquipItem();
  EXPECT_FALSE(MyUtil::CheckEquipItem(sword));
  EXPECT_NE(screen._SelectItemIcon.Get(), nullptr);
  EXPECT_TRUE(ActionOn(screen, 2));
  EXPECT_FALSE(screen._ActionBtn[3]->ActiveSelf());
  screen.UnEquipItem();  // nobody wears it: nothing changes
  EXPECT_TRUE(ActionOn(screen, 2));

  // Looked up while the units are still there: the used-up slot leaves the live slots, where
  // SlotOf searches, and would come back as null.
  engine::GameObject* potionSlot = SlotOf(screen, potion->_UniqueId);
  Owner().RemoveItem(potion->_UniqueId, 2);
  screen.ReloadItemInfo();
  EXPECT_FALSE(potionSlot->ActiveSelf());
  screen.StartSort("Consume");
  screen.StartSort("All");
  EXPECT_FALSE(potionSlot->ActiveSelf()) << "off until the list is rebuilt";
  EXPECT_EQ(Order(screen), std::vector<std::string>{"Weapon_000001"});
}

TEST_F(InventoryScreenTest, BatchModeRefusesTabsAndWornPiecesAndKeepsTheMarkingOrder) {
  Hero();
  const int worn = Stock("Weapon_000001")->_UniqueId;
  const int a = Stock("Weapon_000001")->_UniqueId;
  const int b = Stock("Shield_000001")->_UniqueId;
  Stock("Item_000001", 2);
  Wear(worn);
  MyInventoryUI& screen = Open();
  screen.TouchDestroyModeBtn();
  ASSERT_TRUE(screen._DestroyMode);
  EXPECT_TRUE(ActionOn(screen, 6));
  EXPECT_TRUE(ActionOn(screen, 7));
  EXPECT_FALSE(screen._ActionBtn[8]->ActiveSelf());
  EXPECT_FALSE(screen._UnlockSlotObj->ActiveSelf());
  const std::vector<std::string> before = Order(screen);
  EXPECT_EQ(std::count(before.begin(), before.end(), "~Item_000001"), 1)
      << "only unworn equipment can be tapped";

  // Even the Equipment tab is refused in this mode: the alert is raised and the slots stay as they
  // were.
  screen.StartSort("Equipment");
  EXPECT_EQ(Order(screen), before);
  EXPECT_EQ(screen._CurrentSortCode, "Equipment");
  EXPECT_TRUE(Alerted("일괄 분해를 완료 주세요"));

  screen.TouchItem(SlotOf(screen, worn));
  EXPECT_TRUE(Alerted("Err_09"));
  EXPECT_TRUE(screen._BatchDestroyList.empty());
  screen.StartBatchDestroyItem();
  EXPECT_TRUE(Alerted("분해할 아이템을 선택하세요"));
  EXPECT_TRUE(screen._DestroyMode);

  // The shield is marked before the sword although it was stocked after it, so the list can only
  // match if it follows the touches. The worn piece is refused and the size stays at two.
  screen.TouchItem(SlotOf(screen, b));
  screen.TouchItem(SlotOf(screen, a));
  screen.TouchItem(SlotOf(screen, worn));
  ASSERT_EQ(screen._BatchDestroyList.size(), 2u);
  EXPECT_EQ(MyInventoryUI::IconOf(*screen._BatchDestroyList[0])->_UniqueID, b);
  EXPECT_EQ(MyInventoryUI::IconOf(*screen._BatchDestroyList[1])->_UniqueID, a);
  EXPECT_TRUE(SlotOf(screen, b)->GetTransform().Find("V")->GetGameObject().ActiveSelf());
  screen.TouchItem(SlotOf(screen, b));  // unmarked again
  EXPECT_EQ(screen._BatchDestroyList.size(), 1u);
  EXPECT_FALSE(SlotOf(screen, b)->GetTransform().Find("V")->GetGameObject().ActiveSelf());

  // Switched off in the mode: the mode ends and the marks go.
  screen.GetGameObject().SetActive(false);
  EXPECT_FALSE(screen._DestroyMode);
  EXPECT_TRUE(screen._BatchDestroyList.empty());
  EXPECT_FALSE(SlotOf(screen, a)->GetTransform().Find("V")->GetGameObject().ActiveSelf());
  EXPECT_TRUE(screen._UnlockSlotObj->ActiveSelf());
}

TEST_F(InventoryScreenTest, SwitchedOnAgainKeepsItsSlotsUnlessTheInventoryChanged) {
  Stock("Weapon_000001");
  auto potion = Stock("Item_000001", 2);
  MyInventoryUI& screen = Open();
  // Kept for its address: the same pointer means the slots were reused, another one that they were
  // rebuilt. After the rebuild it is compared and no longer followed.
  engine::GameObject* first = screen.LiveSlots()[0];
  screen.GetGameObject().SetActive(false);
  EXPECT_TRUE(AnythingSaved()) << "switching off saves";
  screen.GetGameObject().SetActive(true);
  RunFrames(1);
  EXPECT_EQ(screen.LiveSlots()[0], first);

  // The same id with a new item of another enchant count is a change.
  auto enchanted = Record()._Inventory[0]->_ItemData->Clone();
  // The change is made on a clone and handed over through OverwriteInventoryItem under the same
  // id, so the number of entries stays at two and only the item differs.
  enchanted->_EnchantCount = 3;
  MyUtil::OverwriteInventoryItem(Record()._Inventory[0]->_UniqueId, enchanted);
  screen.GetGameObject().SetActive(false);
  screen.GetGameObject().SetActive(true);
  RunFrames(1);
  EXPECT_EQ(screen.LiveSlots().size(), 2u);
  EXPECT_NE(screen.LiveSlots()[0], first);
  (void)potion;
}

TEST_F(InventoryScreenTest, ExpansionPricesAlternateAndAPurchaseSavesAndRebuildsTheTiles) {
  struct Price {
    int capacity;
    int cash;
    int coin;
  };
  // In these rows the cash price stops at 20 and the coin price at 5000, while the smallest
  // capacities cost 1 cash and 0 or 100 coins. Which of the two prices applies depends on the
  // capacity: coins at 30, cash at 33.
  for (const Price& p : {Price{30, 19, 2400}, Price{33, 20, 2600}, Price{27, 17, 2100}, Price{36, 20, 2800},
                         Price{63, 20, 5000}, Price{64, 20, 5000}, Price{1, 1, 0}, Price{2, 1, 100}}) {
    SCOPED_TRACE(p.capacity);
    EXPECT_EQ(qv::ItemSlotLock::CashCostAt(p.capacity), p.cash);
    EXPECT_EQ(qv::ItemSlotLock::CoinCostAt(p.capacity), p.coin);
  }
  Record()._CurrentInventorySlotCount = 30;
  Record()._Coin = 3000;
  Record()._Cash = 50;
  MyInventoryUI& screen = Open();
  auto* lock = screen._UnlockSlotObj->GetComponent<qv::ItemSlotLock>();
  EXPECT_TRUE(lock->_CoinCostObj->ActiveSelf());
  EXPECT_FALSE(lock->_CashCostObj->ActiveSelf());
  // Bought with coins: 3000 - 2400 leaves 600 and the capacity goes from 30 to 33. The next
  // purchase costs 20 cash, 50 - 20 leaves 30, and the capacity becomes 36.
  lock->UnlockItemSlot();
  EXPECT_EQ(Record()._CurrentInventorySlotCount, 33);
  EXPECT_EQ(Record()._Coin, 600);
  EXPECT_EQ(Saved()._CurrentInventorySlotCount, 33);
  RunFrames(1);
  // The purchase rebuilds the tiles, so the component is fetched again after a frame; the old
  // pointer belongs to the earlier tile.
  lock = screen._UnlockSlotObj->GetComponent<qv::ItemSlotLock>();
  EXPECT_TRUE(lock->_CashCostObj->ActiveSelf());
  EXPECT_EQ(lock->_CashCost, 20);
  lock->UnlockItemSlot();
  EXPECT_EQ(Record()._Cash, 30);
  EXPECT_EQ(Saved()._CurrentInventorySlotCount, 36);

  // At the top there is no tile.
  Record()._CurrentInventorySlotCount = MyUtil::GetConfigDB()->_MaxInventoryCount;
  screen.MakeItemSlot();
  EXPECT_EQ(screen._UnlockSlotObj.Get(), nullptr);
}

// 12 of 48 is 25.00%. The percentage does not go below 1.00%, which is also the answer for a total
// of 0, and it is not capped at the top: 1200 of 1000 gives 120.00%.
TEST_F(InventoryScreenTest, TheBookCountsOwnedPiecesAndNeverDividesByZero) {
  EXPECT_EQ(qv::EquipmentBookUI::CountText(12, 48), "[ff3333](12 / 48)");
  EXPECT_EQ(qv::EquipmentBookUI::PercentText(12, 48), "25.00%");
  EXPECT_EQ(qv::EquipmentBookUI::PercentText(0, 48), "1.00%");
  EXPECT_EQ(qv::EquipmentBookUI::PercentText(48, 48), "100.00%");
  EXPECT_EQ(qv::EquipmentBookUI::PercentText(0, 0), "1.00%");
  EXPECT_EQ(qv::EquipmentBookUI::PercentText(1200, 1000), "120.00%");
}

class SellDialogTest : public InventoryScreenTest {
 protected:
  // Makes the dialog straight from its path, without the inventory screen, so a test can have two
  // open on one entry.
  qv::SellUI& Sell(int uniqueId) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(MyInventoryUI::kSellPath, uiRoot.Get());
    auto* sell = made->GetComponent<qv::SellUI>();
    sell->SetUniqueID(uniqueId);
    return *sell;
  }
  static engine::GameObject* Button(qv::SellUI& sell, const char* name) {
    return &sell.GetTransform().Find(std::string("UI/") + name)->GetGameObject();
  }
  // Today's quest: selling, far from done.
  void SellQuest() {
    Record()._MyQuestData = qv::MyQuestData{};
    Record()._MyQuestData._QuestCode = qv::MyQuestCode::Item_Sell_01;
    Record()._MyQuestData._Goal = 1000;
  }
};

TEST_F(SellDialogTest, MaximumSellsTheWholeStackOnceEvenFromTwoDialogs) {
  auto stones = Stock("Item_000030", 250);  // 50 coins a unit
  const std::int64_t coins = Record()._Coin;
  SellQuest();
  qv::SellUI& first = Sell(stones->_UniqueId);
  qv::SellUI& second = Sell(stones->_UniqueId);
  first.BtnPress(Button(first, "MaxBtn"));
  EXPECT_EQ(first._SellCount, 250);
  EXPECT_EQ(first._GetCoinLabel->Text(), "12,500");
  // Set to the maximum while the stack is whole, so both dialogs stand ready to sell it when the
  // first one does. The first sale pays 250 x 50 = 12500 coins; by the second the entry is gone
  // and nothing may be paid.
  second.BtnPress(Button(second, "MaxBtn"));
  first.SellItem();
  EXPECT_EQ(Record()._Coin, coins + 12500);
  EXPECT_TRUE(Record()._Inventory.empty());
  EXPECT_EQ(Saved()._Coin, coins + 12500);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 250) << "one quest step a unit";
  second.SellItem();
  EXPECT_EQ(Record()._Coin, coins + 12500) << "units sold already are not paid twice";
}

TEST_F(SellDialogTest, AOneUnitEntryStaysAtOneAndAWornPieceComesOffItsHero) {
  Hero();
  const int sword = Stock("Weapon_000001")->_UniqueId;
  Wear(sword);
  // Wear leaves the stats alone, so they are reloaded before the attack value is taken; without
  // this the value would not include the sword and could not drop when it is sold.
  MyUtil::ReloadCharStat();
  const int atk = Hero()._PassiveData._ATK;
  qv::SellUI& sell = Sell(sword);
  for (const char* press : {"PlusBtn", "MinusBtn", "MaxBtn"}) {
    sell.BtnPress(Button(sell, press));
    sell.BtnRelease(Button(sell, press));
    EXPECT_EQ(sell._SellCount, 1) << press;
  }
  sell.TapPlus();
  EXPECT_EQ(sell._SellCount, 1);
  sell.SellItem();
  EXPECT_FALSE(MyUtil::CheckEquipItem(sword));
  EXPECT_LT(Hero()._PassiveData._ATK, atk) << "the stats follow the sold piece";
}

// Times count from the press: one unit at 0.45 s, two at 0.55 s, then steps of 0.08 s. In 0.4 s
// that is 0.4 / 0.08 = 5, and 4 to 6 are accepted to allow for where the window starts.
TEST_F(SellDialogTest, HoldingPlusStepsAfterHalfASecondThenFasterUntilReleased) {
  auto stones = Stock("Item_000030", 999);
  qv::SellUI& sell = Sell(stones->_UniqueId);
  engine::GameObject* plus = Button(sell, "PlusBtn");
  sell.BtnPress(plus);
  RunSeconds(0.45);
  EXPECT_EQ(sell._SellCount, 1);
  RunSeconds(0.1);
  EXPECT_EQ(sell._SellCount, 2);
  RunSeconds(0.4);
  const int slow = sell._SellCount - 2;  // steps in 0.4 s at 0.08 s
  EXPECT_GE(slow, 4);
  EXPECT_LE(slow, 6);
  RunSeconds(1.65);  // past 2.5 s
  const int before = sell._SellCount;
  // At 0.01 s a step, 0.4 s has time for 40; the check asks only for more than three times the
  // slow count, 15 when that was 5.
  RunSeconds(0.4);
  EXPECT_GT(sell._SellCount - before, 3 * slow) << "every 0.01 s from 2.5 s";
  sell.BtnRelease(plus);
  const int released = sell._SellCount;
  RunSeconds(1.0);
  EXPECT_EQ(sell._SellCount, released);
  // The speed is back at its start value, so the next hold begins slowly again.
  EXPECT_FLOAT_EQ(sell._Speed, qv::SellUI::kStartSpeed);
}

}  // namespace
