/*
 * Follows purchases from the press to the record, the save and the town. The first test earns the
 * pop-up by visiting another scene, then compares coins and mail from before the press with those
 * after the store has reported. A second package shows the pet in town being replaced, and the
 * last test plays the script. A purchase finishes some frames after its button, so the results are
 * read only after a wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/FreePetStamina.h"
#include "battle/PetMgr.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/platform/Store.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "shops/PackageShopUI.h"
#include "shops/ShopAmount.h"
#include "tests/game/GameFixture.h"

namespace {

// Back in town after a first walk, the package pop-up leads to the package shop, where the
// starter package is bought through the stand-in store and then no longer offered.
class PackageShopRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  // Returns the live record by reference, so each call sees the current values. The singleton must
  // exist, which is why the return to the lobby waits for it.
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
};

TEST_F(PackageShopRunTest, ThePopUpOpensTheShopAndAStorePurchaseGrantsTheStarterPackageOnce) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  EXPECT_FALSE(Pressable("Packages")) << "no pop-up before the name was given";
  ASSERT_TRUE(Press("Secret shop"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "SecretShopScene"; }));
  RunFrames(2);
  ASSERT_TRUE(Press("OK"));
  // The first visit tells the merchant's story, one line a press.
  for (int line = 0; line < 4; ++line) ASSERT_TRUE(Press("Next")) << line;
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  RunFrames(2);

  ASSERT_TRUE(Press("Packages")) << Screen();
  ASSERT_NE(qv::PackageShopUI::Instance.Get(), nullptr);
  engine::Transform* starter = qv::PackageShopUI::Instance->_List->GetTransform().Find("A/package_3");
  ASSERT_NE(starter, nullptr);
  // The expected grant is read from the label the player sees, not written into the test, so the
  // shop's text and the coins paid must agree.
  const auto coins =
      qv::ShopAmount::Read(starter->Find("Info/C")->GetGameObject().GetComponent<engine::Label>()->Text());
  ASSERT_TRUE(coins);
  // Coins and mail are noted before the press, as the base for the differences checked below.
  const long long before = Record()._Coin;
  const std::size_t mail = Record()._MessageList.size();
  ASSERT_TRUE(Press("package_3"));
  EXPECT_EQ(Record()._Coin, before) << "nothing before the store reports the purchase";
  // Both conditions are needed: no purchase left pending in the store, and the package's code
  // recorded for the player.
  ASSERT_TRUE(
      WaitUntil([] { return engine::Store::Pending() == 0 && qv::MyUtil::CheckEventCode("package_3"); }));
  RunFrames(1);
  EXPECT_EQ(Record()._Coin, before + *coins);
  EXPECT_EQ(Record()._MessageList.size(), mail + 2);
  // The grant must be in the save too, not just in memory.
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, before + *coins);
  ASSERT_TRUE(Press("OK"));
  EXPECT_FALSE(Pressable("package_3")) << "a one-time package is gone";
  // The pet package: the red pet stands in town at once, the free pet's gauge gone.
  ASSERT_TRUE(qv::FreePetStamina::Instance);
  ASSERT_TRUE(Press("package_1"));
  ASSERT_TRUE(
      WaitUntil([] { return engine::Store::Pending() == 0 && qv::MyUtil::CheckEventCode("package_1"); }));
  RunFrames(1);
  ASSERT_TRUE(Press("OK"));
  EXPECT_FALSE(qv::FreePetStamina::Instance);
  engine::Transform* anchor = qv::PetMgr::Singleton->GetTransform().Find(qv::PetMgr::kAnchor);
  ASSERT_NE(anchor, nullptr);
  // Exactly one child means the red pet took the free pet's place and does not stand beside it.
  ASSERT_EQ(anchor->ChildCount(), 1);
  // A substring search, so the object's name may hold more than the pet's code.
  EXPECT_NE(anchor->GetChild(0)->GetGameObject().Name().find("RedGon_01"), std::string::npos);
  ASSERT_TRUE(Press("Growth"));
  // package_6 is looked for only after the Growth button has been pressed.
  EXPECT_TRUE(Pressable("package_6"));
  ASSERT_TRUE(Press("Close packages"));
  EXPECT_EQ(qv::PackageShopUI::Instance.Get(), nullptr);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(PackageShopRunTest, TheScriptTwinPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  // Expected, not asserted, so the error lines are still reported when the script fails.
  EXPECT_TRUE(PlayScript("package_shop.txt")) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
