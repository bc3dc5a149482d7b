/*
 * Plays the naming of a new player against a server on which the name "Hana" is already taken, and
 * then the same naming from a script. The first test drives the dialog through an untouched entry,
 * a refused name and an accepted one, then restarts to see that the name and the player's id come
 * back. The live record in UserMgr is the reference throughout, so it is read after the steps that
 * should change it and after those that should not.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/GameFixture.h"

namespace {

class NicknameTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }

  // Finds the dialog by its object name, so it answers for the scene as it stands now and gives
  // false once the object is gone.
  static bool DialogOpen() { return engine::GameObject::Find("SetNickUI(Clone)") != nullptr; }
};

TEST_F(NicknameTest, ANewPlayerNamesThemselvesAgainstTheServerAndKeepsTheNameAcrossARestart) {
  SetLanguage(engine::SystemLanguage::English);
  // Somebody in the player's country already holds this name.
  ASSERT_EQ(Server()
                .Post("/QV/Set_LobbyPlayer_01.php", {{"countryCode", "usd"},
                                                     {"nick", "Hana"},
                                                     {"playTime", "5"},
                                                     {"uniqueID", "someone-else"},
                                                     {"uniquePoint", "10"},
                                                     {"playerData", "TkVXQg=="},
                                                     {"ver", "1.0.0"},
                                                     {"cash", "0"}})
                .body,
            "OK");
  // The name is registered before the game starts, so it is already held when the player tries it.
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(DialogOpen());
  EXPECT_TRUE(OnScreen("Choose your nickname")) << Screen();
  // The dialog covers the town.
  EXPECT_FALSE(Pressable("Settings"));

  // The untouched entry is no name.
  ASSERT_TRUE(Press("Done"));
  // The notice is expected straight after the press, without the wait that the server's refusal
  // gets below.
  EXPECT_TRUE(OnScreen(engine::Localization::Get("NoNick_01"))) << Screen();
  ASSERT_TRUE(Press("OK"));

  // A taken name: the dialog stays for another.
  ASSERT_TRUE(Write("NickInput", "hana!"));
  // "hana!" has to be refused because of "Hana": neither the letter case nor the exclamation mark
  // makes it a different name.
  ASSERT_TRUE(Press("Done"));
  EXPECT_TRUE(OnScreen("Use this nickname?")) << Screen();
  EXPECT_TRUE(OnScreen("hana")) << Screen();
  ASSERT_TRUE(Press("Confirm"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen(engine::Localization::Get("No_Nick_01")); })) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_TRUE(DialogOpen());
  // A refused name must not reach the record, or the player would keep a name that somebody else
  // holds.
  EXPECT_TRUE(qv::UserMgr::Singleton->_QVUserData._Nick.empty());
  ASSERT_TRUE(Press("Cancel"));

  ASSERT_TRUE(NameNewPlayer("Kim 하나"));
  // The space is dropped on the way into the record: "Kim 하나" is kept as "Kim하나".
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "Kim하나");
  EXPECT_TRUE(Pressable("Settings"));
  // Copied as a string, so the id of the first run can be compared after the restart.
  const std::string device = qv::UserMgr::Singleton->_QVUserData._UniqueId;
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  // Closed and opened again: the same player, no new game.
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "Kim하나");
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._UniqueId, device);
  EXPECT_TRUE(Pressable("Settings"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/nickname.txt`.
TEST_F(NicknameTest, TheScriptedNamingPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("nickname.txt"));
  // An assertion, because the next line dereferences the singleton.
  ASSERT_TRUE(qv::UserMgr::Singleton);
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "Kim하나");
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
