#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "combat/BuffUI.h"
#include "combat/CheckEquipmentBuff.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Ads.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Format.h"
#include "tables/Config_Db.h"
#include "tests/game/GameFixture.h"

namespace {

// The blessing dialog on the player's road: the starting buckler comes without its blessing;
// worn, it lights the lobby's badge, and the inventory renews the pieces for coins, by an
// advertisement and all at once until the badge goes out.
class BlessingRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static std::int32_t IdOf(const std::string& code) {
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) return entry->_UniqueId;
    return 0;
  }
  static int Points(std::int32_t id) { return qv::MyUtil::GetItemDataWithUniqueID(id)->_BuffPoint; }
  static int Cost(std::int32_t id) {
    return qv::MyUtil::GetEquipItemBuffCost(*qv::MyUtil::GetItemDataWithUniqueID(id));
  }
  static bool BadgeOn() {
    const qv::CheckEquipmentBuff* badge = qv::CheckEquipmentBuff::Singleton.Get();
    return badge && badge->_AlertObj && badge->_AlertObj->ActiveSelf();
  }
  bool BackInTown() {
    if (!WaitUntil([&] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; })) return false;
    Wait(qv::CheckEquipmentBuff::kFirstCheckSeconds + 0.2);
    return true;
  }
};

TEST_F(BlessingRunTest, RenewsForCoinsByAdAndAllUntilTheBadgeGoesOut) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  const std::int32_t dagger = IdOf("Weapon_000001");
  const std::int32_t buckler = IdOf("Shield_000001");
  const int max = qv::MyUtil::GetConfigDB()->_MaxBuffCount;
  ASSERT_EQ(Points(dagger), max);
  ASSERT_EQ(Points(buckler), 0);
  Wait(qv::CheckEquipmentBuff::kFirstCheckSeconds);
  EXPECT_FALSE(BadgeOn()) << "nothing worn yet";

  ASSERT_TRUE(Press("Inventory"));
  ASSERT_TRUE(Press("Rusty Dagger"));
  ASSERT_TRUE(Press("Equip"));
  ASSERT_TRUE(Press("Leather Buckler"));
  ASSERT_TRUE(Press("Equip"));
  ASSERT_TRUE(Press("Close"));
  // The badge looks once as the lobby opens: through the workshop and back to the town.
  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(WaitUntil([&] { return SceneName() == "BlackSmithScene"; }));
  ASSERT_TRUE(Press("Town"));
  ASSERT_TRUE(BackInTown());
  EXPECT_TRUE(BadgeOn());
  // The package offer greets the returning player first.
  ASSERT_TRUE(Press("Not now"));
  EXPECT_TRUE(Pressable("Inventory !")) << Screen();

  // The blessed dagger: the dialog shows its cost and the buckler's in the total.
  const int daggerCost = Cost(dagger);
  const int bucklerCost = Cost(buckler);
  ASSERT_TRUE(Press("Inventory !"));
  ASSERT_TRUE(Press("Rusty Dagger"));
  ASSERT_TRUE(Press("Bless"));
  EXPECT_TRUE(OnScreen("Equipment blessing")) << Screen();
  EXPECT_TRUE(OnScreen(engine::Format::N0(daggerCost)));
  EXPECT_TRUE(OnScreen(engine::Format::N0(bucklerCost)));
  EXPECT_FALSE(OnScreen("On"));
  ASSERT_TRUE(Press("Auto-bless after fights"));
  EXPECT_EQ(engine::Prefs::GetInt(qv::BuffUI::kAutoBuffKey), 1);
  EXPECT_TRUE(OnScreen("On")) << Screen();
  ASSERT_TRUE(Press("Auto-bless after fights"));
  EXPECT_EQ(engine::Prefs::GetInt(qv::BuffUI::kAutoBuffKey), 0);
  EXPECT_FALSE(OnScreen("On"));
  std::int64_t coins = Record()._Coin;
  ASSERT_TRUE(Press("Bless for coins"));
  EXPECT_EQ(Record()._Coin, coins - daggerCost);
  EXPECT_EQ(Points(dagger), max);
  EXPECT_FALSE(OnScreen("Equipment blessing"));
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, coins - daggerCost) << "a renewal saves";
  EXPECT_TRUE(BadgeOn());

  // Again by an advertisement: the stand-in ends after a second, nothing is charged.
  coins = Record()._Coin;
  ASSERT_TRUE(Press("Rusty Dagger"));
  ASSERT_TRUE(Press("Bless"));
  ASSERT_TRUE(Press("Bless by ad"));
  Wait(engine::Ads::kStandInSeconds + 0.5);
  EXPECT_FALSE(OnScreen("Equipment blessing")) << Screen();
  EXPECT_EQ(Record()._Coin, coins);

  // Bless all takes the buckler's cost once and the badge goes out.
  ASSERT_TRUE(Press("Leather Buckler"));
  ASSERT_TRUE(Press("Bless"));
  ASSERT_TRUE(Press("Bless all"));
  EXPECT_EQ(Points(buckler), max);
  EXPECT_EQ(Record()._Coin, coins - bucklerCost);
  EXPECT_FALSE(BadgeOn());
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(Pressable("Inventory")) << Screen();
  EXPECT_FALSE(Pressable("Inventory !"));
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, coins - bucklerCost);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BlessingRunTest, TheScriptedBlessingRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("bless.txt"));
  const int max = qv::MyUtil::GetConfigDB()->_MaxBuffCount;
  EXPECT_EQ(Points(IdOf("Weapon_000001")), max);
  EXPECT_EQ(Points(IdOf("Shield_000001")), max);
  EXPECT_TRUE(qv::MyUtil::GetEquipItemBuffState());
  EXPECT_FALSE(BadgeOn());
  EXPECT_EQ(engine::Prefs::GetInt(qv::BuffUI::kAutoBuffKey), 0);
  EXPECT_LT(qv::UserDataStore::Load().record._Coin, 3000);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
