#include <gtest/gtest.h>

#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyServerSaveMgr.h"
#include "core/QVUserData.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;

class FirstStartTest : public gametest::GameTest {
 protected:
  static bool Shown(const char* path) {
    GameObject* object = GameObject::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static std::string Music() {
    if (!qv::MyAudioMgr::instance || !qv::MyAudioMgr::instance->_AudioSource) return "";
    const engine::AudioSource& player = *qv::MyAudioMgr::instance->_AudioSource;
    return player.IsPlaying() && player.Clip() ? player.Clip()->name : "";
  }
  bool ReachLobby() {
    if (!WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; })) return false;
    // The lobby's first frame: the record owner's start-up and the new game.
    RunFrames(1);
    return true;
  }
};

TEST_F(FirstStartTest, TheTitleSequenceLeadsAGuestIntoTheLobbyWithANewGame) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_EQ(SceneName(), "TitleScene");
  EXPECT_EQ(Music(), "Theme_01");
  EXPECT_TRUE(OnScreen("Theme_01"));
  // The start-up settings are applied once, on the first frame.
  EXPECT_EQ(engine::Screen::ResolutionWidth(), 520);
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);

  struct Moment {
    double at;
    bool logo, title, start;
  };
  // Logo at 0.5 s, title (logo gone) at 3.5 s, the start button from 8.5 s on.
  const Moment moments[] = {{0.4, false, false, false}, {0.6, true, false, false}, {3.4, true, false, false},
                            {3.6, false, true, false},  {8.4, false, true, false}, {8.6, false, true, true}};
  double now = 2.0 / 60.0;
  for (const Moment& m : moments) {
    Wait(m.at - now);
    now = m.at;
    EXPECT_EQ(Shown("UI Root/Logo"), m.logo) << m.at;
    EXPECT_EQ(Shown("UI Root/Title"), m.title) << m.at;
    EXPECT_EQ(Pressable("Start as guest"), m.start) << m.at;
  }
  // Not signed in to the game services: no cloud button.
  EXPECT_FALSE(Pressable("Load from cloud"));

  // A first start: nothing saved, so the consent screen comes before the lobby.
  ASSERT_TRUE(StartAsGuest());
  EXPECT_EQ(engine::Prefs::GetString("LoginType"), "Guest");
  ASSERT_TRUE(ReachLobby());

  // The record owner read the item table through the registry in its first frame.
  ASSERT_TRUE(qv::TableRegistry::_Item_DB.IsSet());
  ASSERT_FALSE(qv::UserMgr::_AllWeaponList.empty());
  EXPECT_NE(qv::TableRegistry::_Item_DB->GetRow(qv::UserMgr::_AllWeaponList.front()), nullptr);
  // The new game from the lobby's start values.
  const qv::QVUserData& record = qv::UserMgr::Singleton->_QVUserData;
  EXPECT_EQ(record._Coin, 3000);
  EXPECT_EQ(record._CurrentInventorySlotCount, 40);
  EXPECT_FALSE(record._CharList.empty());
  EXPECT_FALSE(record._Inventory.empty());

  // The title's managers outlive it; the lobby plays the town music.
  EXPECT_EQ(Music(), "Town_01");
  EXPECT_TRUE(qv::MyServerSaveMgr::Instance);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(FirstStartTest, ASavedPlayerGoesStraightToTheLobbyWithTheirRecord) {
  qv::QVUserData saved;
  saved._Nick = "returning";
  saved._UniqueId = "device-1";
  saved._Coin = 777;
  saved._CurrentInventorySlotCount = 30;
  ASSERT_TRUE(qv::UserDataStore::Save(saved));
  SetLanguage(engine::SystemLanguage::Korean);
  StartGame();
  ASSERT_TRUE(Press("게스트로 시작"));
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "returning");
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Coin, 777);
  EXPECT_EQ(Music(), "Town_01");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/first_start.txt`.
TEST_F(FirstStartTest, TheScriptedFirstStartPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("first_start.txt"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(qv::UserMgr::Singleton);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
