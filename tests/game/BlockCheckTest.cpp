/*
 * Checks that the lobby shows the block screen to a player whose device id is blocked on the
 * server, and to no one else. Both tests block the same id and save a record before the game
 * starts, because the lobby's start-up loads that record and asks the server about its id. They
 * differ only in the id saved, so the screen must follow the player's own id. Each then walks from
 * the title to the lobby as a guest and waits for the check to end before it looks for the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BlockUI.h"
#include "core/QVUserData.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;

// The block check of a returning player, answered by the game's own server.
class BlockCheckTest : public gametest::GameTest {
 protected:
  void StartOnline() {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
  }
  // A failed save marks the test as failed but returns only from this helper, so the test body
  // runs on.
  static void SaveRecord(const std::string& nick, const std::string& uniqueId) {
    qv::QVUserData saved;
    saved._Nick = nick;
    saved._UniqueId = uniqueId;
    ASSERT_TRUE(qv::UserDataStore::Save(saved));
  }
  // The lobby's first frame runs the record owner's start-up, which loads the record and sends
  // the block check.
  bool ReachLobby() {
    if (!WaitUntil([] {
          return engine::SceneManager::GetActiveScene().Name() == "LobbyScene" && qv::UserMgr::Singleton;
        }))
      return false;
    RunFrames(1);
    // A check that has not begun also counts as not running, so without the frame above this wait
    // could end before anything was sent.
    return WaitUntil([] { return !qv::UserMgr::Singleton->IsRoutineRunning("CheckBlock"); });
  }
  static bool BlockScreenShown() {
    GameObject* screen = GameObject::Find("BlockUI(Clone)");
    return screen && screen->GetComponent<qv::BlockUI>();
  }
};

TEST_F(BlockCheckTest, ABlockedPlayerMeetsTheBlockScreenAndKeepsTheRecord) {
  ASSERT_TRUE(Server().Store().SetBlocked("device-blocked", true));
  SaveRecord("returning", "device-blocked");
  StartOnline();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_TRUE(WaitUntil(BlockScreenShown));
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "returning");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BlockCheckTest, AnyOtherPlayerPlaysOn) {
  ASSERT_TRUE(Server().Store().SetBlocked("device-blocked", true));
  SaveRecord("returning", "device-fine");
  StartOnline();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  // Ten more frames give a wrongly raised screen time to appear before its absence is tested.
  RunFrames(10);
  EXPECT_FALSE(BlockScreenShown());
  // A missing answer would also leave the screen hidden, so the log has to show that the server
  // replied.
  EXPECT_FALSE(Logs().Contains("CheckBlock: no answer")) << "the server answered";
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
