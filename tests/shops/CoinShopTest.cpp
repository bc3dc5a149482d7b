/*
 * Covers the way from a short wallet through the prompt to the shop, the shop's two tabs, coin
 * offers paid in cash and cash packs bought through the store. Amounts are read from the label
 * texts, so tests change an offer by writing its labels. A coin offer is settled when its dialog
 * is confirmed, whereas a pack pays only once the store has answered, which may be after the shop
 * is gone. Wallets are checked in the live record and, after a purchase, in the saved one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/platform/Store.h"
#include "engine/ui/Sprite.h"
#include "shops/CoinCrystalShopUI.h"
#include "shops/GotoShopUI.h"
#include "shops/RubyShopSlot.h"
#include "shops/ShopAmount.h"
#include "tests/shops/ShopFixture.h"

namespace {

using qv::CoinCrystalShopUI;
using qv::GotoShopUI;

class CoinShopTest : public shopstest::ShopTest {
 protected:
  CoinCrystalShopUI* OpenShop(const char* type) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(CoinCrystalShopUI::kPath, uiRoot.Get());
    if (made == nullptr) return nullptr;
    auto* shop = made->GetComponent<CoinCrystalShopUI>();
    // Set before the first frame runs, so the shop opens on the wanted tab; null leaves the shop's
    // own choice.
    if (type != nullptr) shop->SetShopType(type);
    RunFrames(1);
    return shop;
  }
  static bool CoinTabShown(CoinCrystalShopUI& shop) { return shop._CoinList->ActiveSelf(); }
  static float Alpha(engine::GameObject& button) { return button.GetComponent<engine::Sprite>()->Alpha(); }
  static bool Locked(engine::GameObject& button) { return Child(button, "Lock")->ActiveSelf(); }
  static engine::GameObject& Offer(CoinCrystalShopUI& shop, const char* name) {
    return *Child(*shop._CoinList, std::string("Offers/") + name);
  }
  static engine::GameObject& Pack(CoinCrystalShopUI& shop, const char* productId) {
    return *Child(*shop._CashList, std::string("Packs/") + productId);
  }
  static void SetLabel(engine::GameObject& offer, const char* name, const char* text) {
    Child(offer, name)->GetComponent<engine::Label>()->SetText(text);
  }
  // Waits half a second longer than the simulated store takes to answer.
  void WaitForStore() { RunSeconds(engine::Store::kStandInSeconds + 0.5); }
};

TEST_F(CoinShopTest, ShopAmountsDropGroupingPlusAndSpacesAndMustFit32Bits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> read;
    bool positive;
  };
  // Reading and being positive are separate: 0 and -5 read as numbers but are no valid amounts. A
  // lone "+" leaves nothing to read, "12a" must fail as a whole instead of giving 12, and
  // 2147483648 is one above the largest 32-bit value.
  const Case cases[] = {
      {"1,000", 1000, true},
      {"+100", 100, true},
      {" 1 000 ", 1000, true},
      {"0", 0, false},
      {"-5", -5, false},
      {"", std::nullopt, false},
      {"+", std::nullopt, false},
      {"2147483647", 2147483647, true},
      {"2147483648", std::nullopt, false},
      {"12a", std::nullopt, false},
      {"1.5", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(qv::ShopAmount::Read(c.text), c.read);
    EXPECT_EQ(qv::ShopAmount::ReadPositive(c.text).has_value(), c.positive);
  }
}

TEST_F(CoinShopTest, AShortWalletsPromptNamesTheCurrencyAndOpensItsTab) {
  struct Case {
    const char* name;
    bool cash;
    const char* text;
    bool coinTab;
  };
  for (const Case& c :
       {Case{"cash", true, "GotoShop_Text_2", false}, Case{"coins", false, "GotoShop_Text_1", true}}) {
    SCOPED_TRACE(c.name);
    Record()._Coin = 5;
    Record()._Cash = 5;
    // 5 is less than 10, so the withdrawal is refused, and that refusal is what opens the prompt.
    EXPECT_FALSE(c.cash ? Owner().SubCash(10) : Owner().SubCoin(10));
    GotoShopUI* prompt = OnlyOpen<GotoShopUI>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->_Text->Text(), qv::MyUtil::GetLocalizeTextWithKey(c.text));
    Press(Child(prompt->GetGameObject(), "GoBtn"));
    RunFrames(1);
    EXPECT_TRUE(Open<GotoShopUI>().empty());
    CoinCrystalShopUI* shop = OnlyOpen<CoinCrystalShopUI>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(CoinTabShown(*shop), c.coinTab);
    EXPECT_EQ(shop->_CashList->ActiveSelf(), !c.coinTab);
    // Removed so that the next pass finds only the shop opened by its own prompt.
    engine::Destroy(&shop->GetGameObject());
    RunFrames(1);
  }
  // Closing changes nothing else.
  EXPECT_FALSE(Owner().SubCoin(10));
  GotoShopUI* prompt = OnlyOpen<GotoShopUI>();
  ASSERT_NE(prompt, nullptr);
  Press(Child(prompt->GetGameObject(), "CloseBtn"));
  EXPECT_TRUE(Open<GotoShopUI>().empty());
  EXPECT_TRUE(Open<CoinCrystalShopUI>().empty());
  EXPECT_EQ(Record()._Coin, 5);
  EXPECT_EQ(Record()._Cash, 5);
}

TEST_F(CoinShopTest, TheOpenTabIsTheDimmedLockedOneAndWithoutATypeTheCashTabOpens) {
  CoinCrystalShopUI* shop = OpenShop(nullptr);
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(CoinTabShown(*shop));
  EXPECT_TRUE(shop->_SelectCrystal->ActiveSelf());
  EXPECT_FALSE(shop->_SelectCoin->ActiveSelf());
  // The tab button that is already open is drawn at half opacity and locked; pressing the other
  // one must swap both marks.
  EXPECT_FLOAT_EQ(Alpha(*shop->_CashBtn), 0.5f);
  EXPECT_TRUE(Locked(*shop->_CashBtn));
  EXPECT_FLOAT_EQ(Alpha(*shop->_CoinBtn), 1.0f);
  EXPECT_FALSE(Locked(*shop->_CoinBtn));

  Press(shop->_CoinBtn.Get());
  EXPECT_TRUE(CoinTabShown(*shop));
  EXPECT_FALSE(shop->_CashList->ActiveSelf());
  EXPECT_TRUE(shop->_SelectCoin->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(*shop->_CoinBtn), 0.5f);
  EXPECT_TRUE(Locked(*shop->_CoinBtn));
  EXPECT_FLOAT_EQ(Alpha(*shop->_CashBtn), 1.0f);
  EXPECT_FALSE(Locked(*shop->_CashBtn));
}

TEST_F(CoinShopTest, ACoinOfferIsConfirmedWithItsCoinsAndPaidInCash) {
  CoinCrystalShopUI* shop = OpenShop("Coin");
  ASSERT_NE(shop, nullptr);
  engine::GameObject& offer = Offer(*shop, "Coin_01");
  // Value and bonus are added: 1,000 + 100 gives the 1,100 coins named in the dialog and paid out.
  SetLabel(offer, "Value", "1,000");
  SetLabel(offer, "Bonus", "+100");
  SetLabel(offer, "Cost", "40");

  struct Case {
    const char* name;
    std::int64_t cash;
    std::int64_t cashAfter;
    std::int64_t coinsAdded;
    const char* alert;
  };
  const Case cases[] = {
      {"exact cash", 40, 0, 1100, "BuyCoin_01"},
      {"more cash", 100, 60, 1100, "BuyCoin_01"},
      {"short", 39, 39, 0, "NoCash_01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both wallets are set again for each case, and coins start at 0, so the coins found
    // afterwards are those the offer added.
    Record()._Cash = c.cash;
    Record()._Coin = 0;
    Press(&offer);
    // The dialog opens even with 39 cash for a price of 40; the cash is checked only when the
    // player confirms.
    EXPECT_EQ(ConfirmText(), qv::MyUtil::GetLocalizeTextWithKey("BuyCoin_02", "1,100"));
    Confirm();
    EXPECT_EQ(Record()._Cash, c.cashAfter);
    EXPECT_EQ(Record()._Coin, c.coinsAdded);
    const bool bought = c.coinsAdded > 0;
    EXPECT_EQ(Alerts().back(), bought ? qv::MyUtil::GetLocalizeTextWithKey(c.alert) : Red(c.alert));
    // The save is compared only after a purchase, since a refusal need not save and the save of an
    // earlier case may still be there.
    if (bought) {
      EXPECT_EQ(Saved()._Cash, c.cashAfter);
      EXPECT_EQ(Saved()._Coin, c.coinsAdded);
    }
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
      engine::Destroy(&alert->GetGameObject());
    RunFrames(1);
  }
}

TEST_F(CoinShopTest, AnOfferThatDoesNotReadOrIsNotACoinOfferOpensNoDialog) {
  CoinCrystalShopUI* shop = OpenShop("Coin");
  ASSERT_NE(shop, nullptr);
  engine::GameObject& offer = Offer(*shop, "Coin_01");
  struct Case {
    const char* label;
    const char* text;
  };
  // A price of 0 or less is refused like an unreadable one. 2147483648 no longer fits in 32 bits,
  // while 2,147,483,647 still fits by itself and fails only through its sum with the bonus.
  for (const Case& c : {Case{"Cost", "0"}, Case{"Cost", "-10"}, Case{"Cost", "ten"},
                        Case{"Cost", "2147483648"}, Case{"Value", "1.5"}, Case{"Value", "2,147,483,647"}}) {
    SCOPED_TRACE(std::string(c.label) + " " + c.text);
    // All three labels are set back to a good offer first, so that each case fails for its own
    // reason alone.
    SetLabel(offer, "Cost", "10");
    SetLabel(offer, "Value", "1,000");
    SetLabel(offer, "Bonus", "+0");
    // With +0 the largest value would still be a valid amount; +1 takes the sum past the limit.
    if (std::string(c.label) == "Value") SetLabel(offer, "Bonus", "+1");
    SetLabel(offer, c.label, c.text);
    Press(&offer);
    EXPECT_TRUE(Open<qv::SystemAlertUI>().empty());
    EXPECT_TRUE(Logs().Contains("does not read as a price of at least 1 and coins"));
  }
  // The labels read well again, so only the name keeps this object from being sold as a coin
  // offer.
  offer.SetName("Gems_01");
  SetLabel(offer, "Cost", "10");
  SetLabel(offer, "Value", "1,000");
  SetLabel(offer, "Bonus", "+0");
  Press(&offer);
  EXPECT_TRUE(Open<qv::SystemAlertUI>().empty());
}

TEST_F(CoinShopTest, ACashPackGrantsOnlyWhenTheStoreCompletesItsPurchase) {
  CoinCrystalShopUI* shop = OpenShop(nullptr);
  ASSERT_NE(shop, nullptr);
  engine::GameObject& pack = Pack(*shop, "qv_cash_550");  // 500 + 50
  Record()._Cash = 7;

  Press(&pack);
  EXPECT_EQ(Record()._Cash, 7) << "nothing before the store answers";
  EXPECT_EQ(engine::Store::PurchasesStarted(), 1);
  WaitForStore();
  // 7 + 500 + 50 gives 557.
  EXPECT_EQ(Record()._Cash, 557);
  EXPECT_EQ(Saved()._Cash, 557);
  EXPECT_EQ(Alerts().back(), qv::MyUtil::GetLocalizeTextWithKey("구입 완료!"));
  // A granted purchase is also consumed, so opening a shop later does not grant it again.
  EXPECT_TRUE(engine::Store::Unconsumed().empty());
  // Cleared so that the empty alert list below shows that the failed purchase raised none.
  for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
    engine::Destroy(&alert->GetGameObject());

  engine::Store::SetOutcome(engine::StoreOutcome::Fail);
  Press(&pack);
  WaitForStore();
  EXPECT_EQ(Record()._Cash, 557);
  EXPECT_TRUE(Alerts().empty());
  // Set back before the next press, because that purchase has to complete.
  engine::Store::SetOutcome(engine::StoreOutcome::Complete);

  // A purchase that completes after the shop closed is granted when a shop shows the pack.
  Press(&pack);
  // The shop goes while the purchase is still pending. The completed purchase then waits
  // unconsumed, with the cash still at 557, until a new shop shows the pack and grants it: 557 +
  // 550 gives 1,107.
  engine::Destroy(&shop->GetGameObject());
  WaitForStore();
  EXPECT_EQ(Record()._Cash, 557);
  ASSERT_NE(OpenShop(nullptr), nullptr);
  EXPECT_EQ(Record()._Cash, 1107);
  EXPECT_TRUE(engine::Store::Unconsumed().empty());
}

TEST_F(CoinShopTest, APackWhoseAmountDoesNotReadBuysNothing) {
  CoinCrystalShopUI* shop = OpenShop(nullptr);
  ASSERT_NE(shop, nullptr);
  engine::GameObject& pack = Pack(*shop, "qv_cash_100");
  // Breaks the amount of a single pack; with no readable amount there would be nothing to grant,
  // so the purchase must not start at all.
  pack.GetComponent<qv::RubyShopSlot>()->valueLabel->SetText("lots");
  Press(&pack);
  // Waits as long as a real purchase would take, so that a grant or a start that comes late is
  // seen too.
  WaitForStore();
  EXPECT_EQ(engine::Store::PurchasesStarted(), 0);
  EXPECT_TRUE(Logs().Contains("do not read as a cash amount"));
}

}  // namespace
