/*
 * Walks one player through the secret shop by its on-screen buttons and compares the screen with
 * the player's record, in memory and as loaded back from the store. The steps lean on the state
 * left by earlier ones: the purchase comes before the restart that checks it, and the window is
 * ended only after that. The helpers look up the scene, record and shop screen afresh at each
 * call, so they serve on both sides of the restart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/DateText.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "items/ItemDetailInfo.h"
#include "shops/SecretShopMgr.h"
#include "shops/SecretShopSlot.h"
#include "shops/SecretShopUI.h"
#include "tables/Config_Db.h"
#include "tests/game/GameFixture.h"

namespace {

using qv::SecretShopMgr;

// From the town's secret-shop building into the shop: the first visit's stock, one purchase
// per window that stays sold across a restart, and a new stock when the window ends.
class SecretShopRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static qv::MySecretShopData& Shop() { return Record()._SecretShopData; }
  bool EnterShop() {
    if (!Press("Secret shop")) return false;
    // The scene name alone is not enough: later steps go through the singleton, so the wait lasts
    // until both are there.
    if (!WaitUntil([] { return SceneName() == "SecretShopScene" && SecretShopMgr::Singleton; })) return false;
    RunFrames(2);
    return true;
  }
  // Null when the manager, its main UI or the goods screen is missing; the test relies on that to
  // see the screen gone once the window ends.
  static qv::SecretShopUI* Goods() {
    SecretShopMgr* mgr = SecretShopMgr::Singleton.Get();
    return mgr && mgr->_MainUI ? mgr->_MainUI->GetComponentInChildren<qv::SecretShopUI>() : nullptr;
  }
  // Takes the record's zero-based index, while scene objects count from one: index 0 looks for
  // Goods_1. A missing slot or mark gives false, just like a slot still for sale.
  static bool SoldOut(int goodsIndex) {
    engine::GameObject* goods = engine::GameObject::Find("Goods_" + std::to_string(goodsIndex + 1));
    engine::Transform* sold = goods ? goods->GetTransform().Find("SoldOut") : nullptr;
    return sold != nullptr && sold->GetGameObject().ActiveSelf();
  }
};

TEST_F(SecretShopRunTest, BuysOncePerWindowKeepsItSoldAndRestocksWhenTheWindowEnds) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  Record()._Cash = 5000;
  qv::UserMgr::Singleton->AddItemToInventory(qv::SecretShopSlot::kTicketCode, 50);

  ASSERT_TRUE(EnterShop());
  const auto goodsCount = static_cast<std::size_t>(qv::MyUtil::GetConfigDB()->_SecretShop_Goods_Count);
  ASSERT_EQ(Shop()._GoodsList.size(), goodsCount);
  EXPECT_FALSE(Shop()._StartTime.empty());
  EXPECT_EQ(qv::UserDataStore::Load().record._SecretShopData._GoodsList.size(), goodsCount) << "saved";
  ASSERT_TRUE(Press("OK")) << "the new-goods alert";
  // The first visit tells the merchant's story, one line a press.
  for (int line = 0; line < 4; ++line) ASSERT_TRUE(Press("Next")) << line;
  // The test does not fix the stock, so the code and the count held are read before buying: with 2
  // held and a pack of 3, the check below expects 5.
  const std::string firstCode = Shop()._GoodsList[0]->_ItemCode;
  const int held = qv::MyUtil::GetItemCountFromInventory(firstCode);

  ASSERT_TRUE(Press("Goods"));
  RunFrames(2);
  ASSERT_NE(Goods(), nullptr);
  ASSERT_TRUE(Press("Goods_1"));
  EXPECT_TRUE(Goods()->_ItemDetailInfo->GetGameObject().ActiveSelf());
  ASSERT_TRUE(Press("Buy_1"));
  ASSERT_TRUE(Press("OK")) << Screen();
  EXPECT_EQ(Shop()._BuyIndexList, std::vector<std::int32_t>{0});
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(firstCode),
            held + qv::MyUtil::GetSecretShopGoodsCount(firstCode));
  EXPECT_TRUE(OnScreen("You got " + qv::MyUtil::GetItemName(firstCode)));
  ASSERT_TRUE(Press("OK"));
  EXPECT_TRUE(SoldOut(0));
  EXPECT_FALSE(SoldOut(1));
  // A sold slot opens no dialog.
  ASSERT_TRUE(Press("Buy_1"));
  EXPECT_FALSE(Pressable("OK"));

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(EnterShop());
  EXPECT_EQ(Shop()._GoodsList[0]->_ItemCode, firstCode);
  ASSERT_TRUE(Press("Goods"));
  RunFrames(2);
  EXPECT_TRUE(SoldOut(0)) << "sold stays sold across a restart";

  // The window ends: the open screen closes, a fresh stock with nothing sold is saved.
  const auto start = qv::DateText::Parse(Shop()._StartTime);
  ASSERT_TRUE(start);
  // Moving the start back by one whole window makes that window end at the old start. With a
  // 6-hour window begun at 12:00, 06:00 is stored, and the restock must be stamped 12:00 again.
  Shop()._StartTime =
      qv::DateText::Format(*start - std::chrono::hours(qv::MyUtil::GetConfigDB()->_SecretShop_Reset_Time));
  Wait(1.6);
  EXPECT_EQ(Goods(), nullptr);
  EXPECT_TRUE(OnScreen("New goods have arrived at the secret shop!"));
  ASSERT_TRUE(Press("OK"));
  EXPECT_TRUE(Shop()._BuyIndexList.empty());
  EXPECT_EQ(Shop()._StartTime, qv::DateText::Format(*start));
  EXPECT_TRUE(qv::UserDataStore::Load().record._SecretShopData._BuyIndexList.empty());

  // The bag opens once and is shown again after closing, holding the goods bought.
  ASSERT_TRUE(Press("Bag"));
  RunFrames(1);
  // The pointer is kept to show that closing only hides the bag: it is read while closed and must
  // be the same object on reopening.
  engine::GameObject* bag = SecretShopMgr::Singleton->_MyInventory.Get();
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Press("Close"));
  EXPECT_FALSE(bag->ActiveSelf());
  ASSERT_TRUE(Press("Bag"));
  EXPECT_EQ(SecretShopMgr::Singleton->_MyInventory.Get(), bag);
  EXPECT_TRUE(bag->ActiveSelf());
  ASSERT_TRUE(Press("Close"));

  ASSERT_TRUE(Press("To town"));
  EXPECT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
