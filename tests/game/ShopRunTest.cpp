#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Store.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "server/GameServer.h"
#include "server/GameStore.h"
#include "tests/game/GameFixture.h"

namespace {

// A new player's way through the shops: the hub and its terms, a potion, a wallet too short
// for the next one leading to the coin shop, coins for cash, a cash pack from the store, the
// supporters list from the game server; then a restart keeps it all.
class ShopRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }

  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static std::string Text(const char* key) { return engine::Localization::Get(key); }
};

TEST_F(ShopRunTest, APotionACoinOfferACashPackAndTheSupportersFromTheShops) {
  SetLanguage(engine::SystemLanguage::English);
  ASSERT_TRUE(Server().Store().PutText(
      qv::server::GameServer::kSupportersFile,
      R"({"_List":[{"_Nick":"Ann","_PurchaseValue":"10"},{"_Nick":"Bo","_PurchaseValue":"25"}]})"));
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  const std::int64_t coins = Record()._Coin;
  const std::int64_t cash = Record()._Cash;
  const int potions = qv::MyUtil::GetItemCountFromInventory("Item_000001");

  // The hub and its terms.
  ASSERT_TRUE(Press("Shop"));
  ASSERT_TRUE(Pressable("Potion shop")) << Screen();
  EXPECT_TRUE(Pressable("Gacha"));
  ASSERT_TRUE(Press("Shop terms"));
  EXPECT_TRUE(OnScreen(Text("TOC_Title_01"))) << Screen();
  ASSERT_TRUE(Press("Got it"));
  EXPECT_FALSE(OnScreen(Text("TOC_Title_01")));

  // A potion of 100 coins.
  ASSERT_TRUE(Press("Potion shop"));
  ASSERT_TRUE(Press("Item_000001"));
  EXPECT_TRUE(OnScreen("Owned: " + std::to_string(potions))) << Screen();
  ASSERT_TRUE(Press("Buy"));
  EXPECT_EQ(Record()._Coin, coins - 100);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000001"), potions + 1);
  EXPECT_TRUE(OnScreen(Text("BuyAlert_01"))) << Screen();

  // The 5,000-coin potion is too dear: the prompt leads to the coin tab.
  ASSERT_TRUE(Press("Item_000005"));
  ASSERT_TRUE(Press("Buy"));
  EXPECT_TRUE(OnScreen(Text("GotoShop_Text_1"))) << Screen();
  ASSERT_TRUE(Press("Go to shop"));
  RunFrames(1);
  ASSERT_TRUE(Pressable("Coin_01")) << Screen();
  EXPECT_FALSE(Pressable("qv_cash_100"));

  // 1,000 coins for 10 cash.
  ASSERT_TRUE(Press("Coin_01"));
  EXPECT_TRUE(OnScreen("Buy 1,000 coins?")) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(Record()._Cash, cash - 10);
  EXPECT_EQ(Record()._Coin, coins - 100 + 1000);
  ASSERT_TRUE(Press("OK"));

  // A cash pack of 500 + 50, granted once the store completes it.
  ASSERT_TRUE(Press("Buy cash"));
  ASSERT_TRUE(Press("qv_cash_550"));
  EXPECT_EQ(Record()._Cash, cash - 10);
  ASSERT_TRUE(WaitUntil([] { return engine::Store::Pending() == 0; }));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen(Text("구입 완료!")); })) << Screen();
  EXPECT_EQ(Record()._Cash, cash - 10 + 550);
  ASSERT_TRUE(Press("OK"));

  // The supporters, the last one first.
  ASSERT_TRUE(Press("Supporters"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("$ 25"); })) << Screen();
  EXPECT_LT(Screen().find("Bo"), Screen().find("Ann"));
  ASSERT_TRUE(Press("Hide supporters"));
  EXPECT_FALSE(OnScreen("$ 25"));
  ASSERT_TRUE(Press("CoinShopCloseBtn"));
  ASSERT_TRUE(Press("PotionShopCloseBtn"));
  ASSERT_TRUE(Press("Close shop"));
  EXPECT_FALSE(Pressable("Potion shop"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(Record()._Cash, cash - 10 + 550);
  EXPECT_EQ(Record()._Coin, coins - 100 + 1000);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000001"), potions + 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
