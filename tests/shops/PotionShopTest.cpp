/*
 * Buys potions through the shop screen and checks what each press does to coins, inventory, quest
 * and save. Touching an entry fills the info panel with its code and price, and the buy button
 * then works on that selection, so a test selects before it buys. Refusals are told apart by what
 * appears: a prompt for missing coins, a red alert for missing room, and a log line for a price of
 * zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/ui/Label.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "meta/MyQuestCode.h"
#include "shops/GotoShopUI.h"
#include "shops/PotionShopUI.h"
#include "tests/shops/ShopFixture.h"

namespace {

using qv::PotionShopUI;

// Item_000001 costs 100 coins, Item_000002 300; Item_000050 is not for sale (-1).
class PotionShopTest : public shopstest::ShopTest {
 protected:
  void BeforeStart() override {
    ShopTest::BeforeStart();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemDetailInfo::RegisterTemplates();
    PotionShopUI::RegisterTemplates();
  }
  PotionShopUI& OpenShop() {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(PotionShopUI::kPath, uiRoot.Get());
    RunFrames(1);
    return *made->GetComponent<PotionShopUI>();
  }
  // Selects through the shop's own handler, so an item outside the shipped list can be tried too;
  // a bare object named after the code is enough as an entry.
  void Select(PotionShopUI& shop, const std::string& code) {
    engine::GameObject* entry = Child(*shop._ItemList, code);
    if (entry == nullptr) {
      // An entry the shipped list does not hold, as another template would.
      entry = &engine::GameObject::Create(code, shop._ItemList.Get());
    }
    shop.ShowItemInfo(entry);
  }
  void Buy(PotionShopUI& shop) { Press(Child(*shop._InfoUI, "BuyBtn")); }
  // The inventory holds exactly its capacity.
  void FillInventory() {
    // The loop ends only because each piece of equipment takes a slot of its own; a filler that
    // stacks would keep it running.
    int filler = 0;
    while (qv::MyUtil::GetInventoryEmptySlot() > 0)
      Owner().AddItemToInventory(filler++ % 2 == 0 ? "Weapon_000001" : "Shield_000001", 1);
  }
  static int Held(const char* code) { return qv::MyUtil::GetItemCountFromInventory(code); }
};

TEST_F(PotionShopTest, OpeningListsEveryEntryWithItsNameAndShowsNoInfoUntilOneIsTouched) {
  PotionShopUI& shop = OpenShop();
  EXPECT_FALSE(shop._InfoUI->ActiveSelf());
  engine::GameObject* entry = Child(*shop._ItemList, "Item_000001");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(LabelOf(*entry, "ItemName"), qv::MyUtil::GetItemName("Item_000001"));
  EXPECT_NE(Child(*entry, "ItemPos")->GetComponentInChildren<qv::ItemIcon>(), nullptr);

  // A count above 999 tests the thousands comma: 1234 reads "1,234". The expected text adds no
  // leading zeros, so the last three digits must not begin with 0.
  Owner().AddItemToInventory("Item_000001", 1234);
  Press(entry);
  EXPECT_TRUE(shop._InfoUI->ActiveSelf());
  EXPECT_EQ(shop._ItemCode, "Item_000001");
  EXPECT_EQ(shop._BuyPrice, 100);
  EXPECT_EQ(shop._PriceLabel->Text(), "100");
  EXPECT_EQ(
      LabelOf(*shop._InfoUI, "Current"),
      qv::MyUtil::GetLocalizeTextWithKey("HaveItemCount", std::to_string(Held("Item_000001") / 1000) + "," +
                                                              std::to_string(Held("Item_000001") % 1000)));
}

TEST_F(PotionShopTest, BuyingTakesThePriceAddsOneCountsTheQuestAndSaves) {
  PotionShopUI& shop = OpenShop();
  Record()._MyQuestData._QuestCode = qv::MyQuestCode::Buy_Item_01;
  // A goal of 10 lies beyond the purchases made here, so the quest counts without being completed.
  Record()._MyQuestData._Goal = 10;
  Record()._MyQuestData._CurrentValue = 0;
  Record()._MyQuestData._CompleteQuestCount = 0;
  const int before = Held("Item_000002");
  // 600 coins pay for two at 300 each, which also shows that having exactly the price is enough.
  Record()._Coin = 600;
  Select(shop, "Item_000002");
  Buy(shop);
  Buy(shop);
  EXPECT_EQ(Record()._Coin, 0) << "exactly the price twice";
  EXPECT_EQ(Held("Item_000002"), before + 2);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 2);
  EXPECT_EQ(Saved()._Coin, 0);
  EXPECT_EQ(Alerts().back(), Note("BuyAlert_01"));
  EXPECT_EQ(LabelOf(*shop._InfoUI, "Current"),
            qv::MyUtil::GetLocalizeTextWithKey("HaveItemCount", std::to_string(before + 2)));

  // Short: the prompt, nothing else.
  Buy(shop);
  // With no coins left, the third press must change neither the inventory nor the quest.
  EXPECT_EQ(Held("Item_000002"), before + 2);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 2);
  EXPECT_EQ(Open<qv::GotoShopUI>().size(), 1u);
}

TEST_F(PotionShopTest, AFullInventoryTakesOnlyWhatStacksAndRefusesTheRestBeforePaying) {
  PotionShopUI& shop = OpenShop();
  // One potion is added before the filling, so its stack exists when the last slot goes.
  Owner().AddItemToInventory("Item_000001", 1);
  FillInventory();
  ASSERT_EQ(qv::MyUtil::GetInventoryEmptySlot(), 0);
  Record()._Coin = 1000;

  Select(shop, "Item_000001");
  Buy(shop);
  EXPECT_EQ(Held("Item_000001"), 2) << "the stack grows";
  EXPECT_EQ(Record()._Coin, 900);

  struct Case {
    const char* code;
  };
  // Neither item is held, so each would need a new slot, and the coins would cover it; room is the
  // sole reason for the refusal.
  for (const char* code : {"Item_000003", "Item_000031"}) {
    SCOPED_TRACE(code);
    Select(shop, code);
    Buy(shop);
    EXPECT_EQ(Held(code), 0);
    EXPECT_EQ(Record()._Coin, 900) << "no stack, no room: the coins stay";
    EXPECT_EQ(Alerts().back(), Red("BuyAlert_02"));
    EXPECT_TRUE(Open<qv::GotoShopUI>().empty());
  }
}

TEST_F(PotionShopTest, AnItemNotForSaleOrPricedBelowOneIsNeverSold) {
  PotionShopUI& shop = OpenShop();
  Record()._Coin = 1000;
  // Charging a price of -1 would add a coin, so the check below expects exactly 1000.
  Select(shop, "Item_000050");
  EXPECT_EQ(shop._PriceLabel->Text(), "-1");
  Buy(shop);
  EXPECT_EQ(Record()._Coin, 1000);
  EXPECT_EQ(Held("Item_000050"), 0);

  // A price of 0 in another table would give the item away.
  Select(shop, "Item_000001");
  // The price is overwritten after the selection, which would set it again from the table. Field
  // and label both become 0, so the purchase meets the same price in either place.
  shop._BuyPrice = 0;
  shop._PriceLabel->SetText("0");
  Buy(shop);
  EXPECT_EQ(Record()._Coin, 1000);
  EXPECT_TRUE(Logs().Contains("it is not sold for nothing"));
}

}  // namespace
