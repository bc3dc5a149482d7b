// The developer panel exists only in a build with the developer tools.
#ifdef QV_DEV_TOOLS

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CustomData.h"
#include "core/UserMgr.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/testing/ScopedSetting.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"
#include "tests/game/GameFixture.h"

namespace {

// Record and Held dereference UserMgr::Singleton unchecked, so a test may call them only after
// ReachNamedLobby has succeeded or a played script has brought the lobby up. The other tests start
// through StartWithPanel; the one for shipped switches calls StartGame alone.
class DevPanelRunTest : public gametest::GameTest {
 protected:
  // The lobby's switches, with the panel shown.
  void StartWithPanel() {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
    // Held in a member because a local guard would end with this function, before any test had
    // pressed a panel button.
    switches_ = std::make_unique<engine::ScopedSetting>(qv::CustomData::kSwitchesSetting,
                                                        (ScriptDir() / "dev_panel.json").string());
  }
  bool ReachNamedLobby() {
    if (!StartAsGuest()) return false;
    // The scene name alone is not enough: the record is reached through the singleton, so both
    // must be there before the test goes on.
    if (!WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; })) return false;
    RunFrames(2);
    return NameNewPlayer("Robin");
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // Adds up the counts of all inventory entries with this code, so an item split over entries of
  // 99 and 5 gives 104. An item not held gives 0.
  static int Held(const std::string& code) {
    int held = 0;
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) held += entry->_Count;
    return held;
  }
  void TearDown() override {
    // Ends the setting guard before the base fixture tears the game down. Without the reset it
    // would last until the fixture object is destroyed, which comes after TearDown.
    switches_.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<engine::ScopedSetting> switches_;
};

TEST_F(DevPanelRunTest, ThePanelGrantsTogglesBulletsMailsFromTheBrowserAndTakesTheFarmShortcut) {
  StartWithPanel();
  ASSERT_TRUE(ReachNamedLobby());
  // The grant buttons can be pressed only once the panel has been opened, so this must be checked
  // before "Developer".
  EXPECT_FALSE(Pressable("Give coins"));
  ASSERT_TRUE(Press("Developer"));
  // The values are taken before the grants and compared as differences, so the test does not
  // depend on what a new game starts with.
  const auto coins = Record()._Coin;
  const auto cash = Record()._Cash;
  const int keys = Held("Item_000500");
  const int level = Record()._CharList[0]->_Level;
  ASSERT_TRUE(Press("Give coins"));
  ASSERT_TRUE(Press("Give cash"));
  ASSERT_TRUE(Press("Give keys"));
  ASSERT_TRUE(Press("Level up"));
  EXPECT_EQ(Record()._Coin, coins + 100000);
  EXPECT_EQ(Record()._Cash, cash + 10000);
  EXPECT_EQ(Held("Item_000500"), keys + 10);
  EXPECT_EQ(Record()._CharList[0]->_Level, level + 1);
  // The panel's notices are expected in Korean even though StartWithPanel selects English.
  EXPECT_TRUE(OnScreen("레벨업!")) << Screen();

  ASSERT_TRUE(Press("Bullets on/off"));
  EXPECT_TRUE(qv::CustomData::_NoBullet);
  EXPECT_TRUE(OnScreen("저주의 탄환 끔")) << Screen();
  // The flag is static and the button flips it, so the second press has to bring it back to false.
  ASSERT_TRUE(Press("Bullets on/off"));
  EXPECT_FALSE(qv::CustomData::_NoBullet);

  // The browser opens on the first weapon; the next number, then one piece by mail.
  ASSERT_TRUE(Press("Item browser"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Weapon_000001"); })) << Screen();
  ASSERT_TRUE(Press("Next"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Weapon_000002"); })) << Screen();
  const std::size_t mail = Record()._MessageList.size();
  ASSERT_TRUE(Press("Mail one"));
  // An ASSERT, because the next line calls back(), which needs a non-empty list.
  ASSERT_EQ(Record()._MessageList.size(), mail + 1);
  EXPECT_EQ(Record()._MessageList.back()->_ItemData->_ItemCode, "Weapon_000002");
  // The press itself succeeds but mails nothing for a weapon: the count stays at the one piece
  // sent before.
  ASSERT_TRUE(Press("Mail 100"));
  EXPECT_EQ(Record()._MessageList.size(), mail + 1) << "equipment is mailed one at a time";
  ASSERT_TRUE(Press("Close browser"));
  EXPECT_FALSE(Pressable("Mail one"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  // Taken after "Level up", so the farm's gain is measured apart from the button's.
  const int exp = Record()._CharList[0]->_Exp;
  ASSERT_TRUE(Press("Farm shortcut"));
  EXPECT_EQ(SceneName(), "NextMap");
  EXPECT_FALSE(qv::NextMapMgr::_LoadingOn);
  // Experience alone cannot prove the gain, as a level-up may leave a smaller remainder. From
  // level 1 the button gives 2, so the shortcut must either reach 3 or more, or stay at 2 with
  // more experience than before.
  EXPECT_TRUE(Record()._CharList[0]->_Level > level + 1 || Record()._CharList[0]->_Exp > exp);
}

TEST_F(DevPanelRunTest, ThePanelFillsTheOpenQuestBoardToItsGoal) {
  StartWithPanel();
  ASSERT_TRUE(ReachNamedLobby());
  ASSERT_TRUE(Press("Developer"));
  // Pressed first with no quest board open, to show that the button acts on the open board and not
  // on the stored quest.
  ASSERT_TRUE(Press("Fill quest"));
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 0) << "no board open: nothing changes";
  ASSERT_TRUE(Press("Close developer"));

  ASSERT_TRUE(Press("Daily quest"));
  EXPECT_TRUE(OnScreen("(0/3)")) << Screen();
  EXPECT_FALSE(Pressable("Claim reward"));
  ASSERT_TRUE(Press("Developer"));
  ASSERT_TRUE(Press("Fill quest"));
  ASSERT_TRUE(Press("Close developer"));
  EXPECT_TRUE(OnScreen("(3/3)")) << Screen();
  // The label and the record are checked separately, so a fill that changed just one of them would
  // fail. The claim then sends the reward by mail, which is why the mail count is taken just
  // before it.
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 3);
  const std::size_t mail = Record()._MessageList.size();
  ASSERT_TRUE(Press("Claim reward"));
  EXPECT_EQ(Record()._MessageList.size(), mail + 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(DevPanelRunTest, TheWipeQuitsAndTheNextStartIsANewGame) {
  StartWithPanel();
  ASSERT_TRUE(ReachNamedLobby());
  ASSERT_TRUE(Press("Developer"));
  ASSERT_TRUE(Press("Wipe all data"));
  // The wipe only requests the quit and the test process lives on, so RestartGame plays the part
  // of the next launch.
  ASSERT_TRUE(WaitUntil([] { return engine::Device::QuitRequested(); }));
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  RunFrames(2);
  // The player was named "Robin" before the wipe, so an empty name shows the old record is gone.
  // Being able to name the player again shows that a new game's first steps are back.
  EXPECT_TRUE(Record()._Nick.empty());
  EXPECT_TRUE(NameNewPlayer("Robin"));
}

TEST_F(DevPanelRunTest, ShippedSwitchesKeepThePanelHidden) {
  SetLanguage(engine::SystemLanguage::English);
  // Starts without StartWithPanel, so no ScopedSetting points to a test file and the default
  // switches apply.
  StartGame();
  ASSERT_TRUE(ReachNamedLobby());
  EXPECT_FALSE(Pressable("Developer"));
  EXPECT_FALSE(qv::CustomData::_UnLockMode || qv::CustomData::_AutoStageClearMode ||
               qv::CustomData::_HideTutorialMode || !qv::CustomData::_StageCode.empty());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/dev_panel.txt`.
TEST_F(DevPanelRunTest, TheScriptedPanelRunPlaysThrough) {
  // The script makes its own way into the game, so ReachNamedLobby is not called here.
  StartWithPanel();
  ASSERT_TRUE(PlayScript("dev_panel.txt"));
  // The transit scene without its picture goes on into the farm at once.
  EXPECT_EQ(SceneName(), "MainScene");
  EXPECT_EQ(Record()._MessageList.size(), 2u) << "the browser's item and the quest's reward";
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace

#endif  // QV_DEV_TOOLS
