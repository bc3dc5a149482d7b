/*
 * Checks the pet in the lobby from three sides: the free pet with its gauge and refill, the
 * package pet that takes its place, and the notice that leads to the shop. The tests change the
 * live record or open a screen directly, so no battles are needed to reach these states. After
 * such a change the pet's own code has to be called to bring the lobby up to date.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/EndFreePetUI.h"
#include "battle/FreePetStamina.h"
#include "battle/PetMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shops/PackageShopUI.h"
#include "tables/Config_Db.h"
#include "tests/game/GameFixture.h"

namespace {

// The lobby's pet: the free blue pet with its stamina gauge, the advertisement that refills it
// (kept in the save at once) and the free pet's information screen.
class PetRunTest : public gametest::GameTest {
 protected:
  // Returned by reference so that a test can set the value as well as read it.
  static int& Left() { return qv::UserMgr::Singleton->_QVUserData.freePetValue; }
  static std::string Gauge(int left, int allowance) {
    // Gauge(0, 5) gives "(0/5)", the form in which the gauge is looked for on the screen.
    return "(" + std::to_string(left) + "/" + std::to_string(allowance) + ")";
  }
};

TEST_F(PetRunTest, TheLobbyShowsTheFreePetGaugeAndAnAdvertisementRefillsAndSavesIt) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // Taken from the configuration table, so the test follows the allowance set there.
  const int allowance = qv::MyUtil::GetConfigDB()->_Free_Pet_MaxValue;
  ASSERT_TRUE(qv::PetMgr::Singleton);
  ASSERT_TRUE(qv::FreePetStamina::Instance);
  EXPECT_TRUE(OnScreen(Gauge(allowance, allowance))) << Screen();
  EXPECT_FALSE(OnScreen("Watch an ad and the pet comes back!"));
  // The day's runs spent below nothing: the gauge shows and keeps 0, with its hint.
  Left() = -1;
  // The line above changes only the record; this call brings the gauge in line with it. The -1
  // must become 0 both on the screen and in the record.
  qv::FreePetStamina::Instance->ReloadInfo();
  RunFrames(1);
  EXPECT_TRUE(OnScreen(Gauge(0, allowance))) << Screen();
  EXPECT_EQ(Left(), 0);
  EXPECT_TRUE(OnScreen("Watch an ad and the pet comes back!"));
  ASSERT_TRUE(Press("Refill (ad)"));
  // The refill is not expected at once after the press, so the test waits for the value itself and
  // then lets the gauge catch up.
  ASSERT_TRUE(WaitUntil([&] { return Left() == allowance; }));
  RunFrames(2);
  EXPECT_TRUE(OnScreen(Gauge(allowance, allowance))) << Screen();
  EXPECT_FALSE(OnScreen("Watch an ad and the pet comes back!"));
  // Read back from the save, because a refill held only in memory would be lost when the game
  // closes.
  EXPECT_EQ(qv::UserDataStore::Load().record.freePetValue, allowance);
  // The free pet explained, and closed again.
  ASSERT_TRUE(Press("Free pet"));
  EXPECT_TRUE(OnScreen("The free pet")) << Screen();
  ASSERT_TRUE(Press("Close"));
  EXPECT_FALSE(OnScreen("The blue dragon joins"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(PetRunTest, ThePackagePetReplacesTheFreePetWithoutGaugeOrButton) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // Adds the code that a bought pet package leaves in the record, without going through the shop.
  qv::UserMgr::Singleton->_QVUserData._EventCodeList.push_back("package_1");
  // The lobby already has its free pet, so the pet must be made again for the new code to count.
  qv::PetMgr::Singleton->MakePet();
  RunFrames(2);
  EXPECT_FALSE(qv::FreePetStamina::Instance);
  EXPECT_FALSE(Pressable("Free pet"));
  EXPECT_FALSE(Pressable("Refill (ad)"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(PetRunTest, TheTiredPetNoticeLeadsToThePackageShop) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // Opens the notice directly under the main UI, so the pet's stamina need not be used up first.
  qv::SimpleScript::MakeObjectWithParent(qv::EndFreePetUI::kPath, qv::MyUtil::GetMainUI());
  RunFrames(1);
  EXPECT_TRUE(OnScreen("The pet is tired")) << Screen();
  ASSERT_TRUE(Press("Package shop"));
  RunFrames(2);
  EXPECT_TRUE(qv::PackageShopUI::Instance);
  // The notice must have closed by the time the shop is open.
  EXPECT_FALSE(OnScreen("The pet is tired"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
