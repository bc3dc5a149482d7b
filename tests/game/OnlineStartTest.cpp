/*
 * Starts the game with its server address pointing at a local server that each test prepares
 * through its store. A saved record or a cloud copy decides who the player is, and the guest start
 * then leads to the lobby, where the block check runs. Server data and saved records are put in
 * place before the step that reads them, and the results are read from the screen, the log and the
 * live record.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BlockUI.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "server/testing/LocalGameServer.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;

// The start of the game against a real game server, as make play runs it.
class OnlineStartTest : public gametest::GameTest {
 protected:
  void StartOnline() {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
    // The address is set after StartGame and before the test presses its first button, so the
    // lobby's block check already goes to server_.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  static void SaveRecord(const std::string& nick, const std::string& uniqueId) {
    qv::QVUserData saved;
    saved._Nick = nick;
    saved._UniqueId = uniqueId;
    // A failed assertion leaves only this helper, not the test that called it. ASSERT macros also
    // need a function returning void, so the helper cannot hand back a result.
    ASSERT_TRUE(qv::UserDataStore::Save(saved));
  }
  // The lobby's first frame runs the record owner's start-up, which loads the record and sends
  // the block check.
  bool ReachLobby() {
    // The singleton is part of the condition because the last wait dereferences it.
    if (!WaitUntil([] {
          return engine::SceneManager::GetActiveScene().Name() == "LobbyScene" && qv::UserMgr::Singleton;
        }))
      return false;
    // Without this frame the check might not have begun, and the wait below would take "not
    // running yet" for "finished".
    RunFrames(1);
    return WaitUntil([] { return !qv::UserMgr::Singleton->IsRoutineRunning("CheckBlock"); });
  }
  static bool BlockScreenShown() {
    GameObject* screen = GameObject::Find("BlockUI(Clone)");
    // Needs both the object and its component. Being static and without parameters, the function
    // can be handed to WaitUntil as it is.
    return screen && screen->GetComponent<qv::BlockUI>();
  }

  // GoogleTest builds a fresh fixture for each test, so each has its own server object. It is
  // destroyed after TearDown and before the base fixture.
  qv::server::LocalGameServer server_;
};

TEST_F(OnlineStartTest, ABlockedPlayerMeetsTheBlockScreenAndKeepsTheRecord) {
  ASSERT_TRUE(server_.Store().SetBlocked("device-blocked", true));
  SaveRecord("returning", "device-blocked");
  StartOnline();
  ASSERT_TRUE(Press("Start as guest"));
  ASSERT_TRUE(ReachLobby());
  // Waits again, since ReachLobby only promises that the check has ended, not that the screen is
  // up.
  EXPECT_TRUE(WaitUntil(BlockScreenShown));
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "returning");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(OnlineStartTest, AnyOtherPlayerPlaysOn) {
  // The same device is blocked as in the test above; only the id in the saved record differs.
  ASSERT_TRUE(server_.Store().SetBlocked("device-blocked", true));
  SaveRecord("returning", "device-fine");
  StartOnline();
  ASSERT_TRUE(Press("Start as guest"));
  ASSERT_TRUE(ReachLobby());
  // Gives a wrongly opened block screen some frames to appear before its absence is checked.
  RunFrames(10);
  EXPECT_FALSE(BlockScreenShown());
  // A check that got no answer would also leave the player unblocked, so the log has to show that
  // the result came from the server.
  EXPECT_FALSE(Logs().Contains("CheckBlock: no answer")) << "the server answered";
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(OnlineStartTest, TheCloudCopyOnTheServerBecomesTheGameOfANewDevice) {
  qv::QVUserData cloud;
  cloud._Nick = "Cloud Hero";
  cloud._Coin = 9000;
  const std::string json = qv::RecordJson::Dump(cloud);
  StartOnline();
  // Signing in comes first because the copy is stored under the local user's id.
  engine::GameServices::SignIn();
  ASSERT_TRUE(server_.Store().SaveCloudCopy(engine::GameServices::LocalUserId(), "QV_ZEN", json));
  ASSERT_TRUE(Press("Load from cloud", 10));
  // The key is empty on this new device, so text under it means the cloud copy has been written
  // locally. Only then is the guest start pressed.
  ASSERT_TRUE(
      WaitUntil([] { return !engine::Prefs::GetString(std::string(qv::UserDataStore::kKey)).empty(); }));
  ASSERT_TRUE(OnScreen("The cloud save was loaded.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Start as guest")) << Screen();
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "Cloud Hero");
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Coin, 9000);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
