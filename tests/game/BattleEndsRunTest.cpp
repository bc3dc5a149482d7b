/*
 * Plays two fights from a new player's lobby to their ends: one is given up from the pause screen,
 * the other is lost to a single huge blow. EnterSecondStage edits the user record and starts the
 * fight, so both tests must reach the lobby first, where that record exists. Me and Hero look up
 * the live director and record at each call, because scenes change during a test. Both runs come
 * back to the lobby and must leave no error lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// The ends of a fight: the potion bar, the pause screen and giving up, a fall into the game-over
// scene, and the quit dialog of the back key.
class BattleEndsRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::Player* Me() {
    qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
    // Null while no director exists; the wait in EnterSecondStage uses this to tell when the
    // battle can be played.
    return director ? director->GetMyCharPlayer() : nullptr;
  }
  static qv::CharData& Hero() {
    auto& record = qv::UserMgr::Singleton->_QVUserData;
    return *record._CharList[static_cast<std::size_t>(record._CurrentCharIndex)];
  }
  // Into stage 1-2 from the world map, with the potions filled in, past the entry fade.
  bool EnterSecondStage() {
    qv::UserMgr::Singleton->_QVUserData._OpenStageList.push_back("Stage_1_2_1");
    qv::UserMgr::Singleton->_QVUserData._NewStageCodeList.push_back("Stage_1_2_1");
    // One of these is used up by the fight: the first test finds 2 of the 3 left after giving up.
    qv::UserMgr::Singleton->_QVUserData.freePetValue = 3;
    if (!Press("World map") || !Press("AutoHpPotionBtn") || !Press("Set off")) return false;
    RunFrames(2);
    if (!Press("1-2 New")) return false;
    if (!WaitUntil([] { return SceneName() == "MainScene" && Me() != nullptr; })) return false;
    Wait(1.5);
    return true;
  }
};

TEST_F(BattleEndsRunTest, PotionsPauseAndGivingUpLeadBackToTown) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(EnterSecondStage());
  const std::size_t potions = Hero()._Equip_Potion.size();
  // With at least two potions, one is still left for the second press, so an unchanged count there
  // shows the cooldown at work and not an empty bar.
  ASSERT_GT(potions, 1u);
  ASSERT_TRUE(Press("Potion"));
  EXPECT_EQ(Hero()._Equip_Potion.size(), potions - 1);
  EXPECT_TRUE(OnScreen("You drank an HP potion.")) << Screen();
  Wait(1.0);
  EXPECT_TRUE(OnScreen("4.0")) << Screen();
  ASSERT_TRUE(Press("Potion"));
  EXPECT_EQ(Hero()._Equip_Potion.size(), potions - 1);

  ASSERT_TRUE(Press("Pause"));
  RunFrames(1);
  EXPECT_TRUE(OnScreen("Paused"));
  Wait(2.0);
  ASSERT_TRUE(Press("Resume"));
  // The paused seconds hardly counted.
  EXPECT_TRUE(OnScreen("4.0") || OnScreen("3.9")) << Screen();
  ASSERT_TRUE(Press("Pause"));
  ASSERT_TRUE(Press("Back to town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData.freePetValue, 2);
  EXPECT_EQ(Hero()._Equip_Potion.size(), potions - 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BattleEndsRunTest, AFallenHeroEndsInTheGameOverSceneAndEscapeOffersToQuit) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(EnterSecondStage());
  qv::AttackerData blow;
  blow.Damage = 1000000;
  Me()->SetDamage(blow);
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "GameOver"; }));
  Wait(1.1);
  EXPECT_TRUE(OnScreen("You have fallen...")) << Screen();
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  RunFrames(2);

  TapKey(engine::KeyCode::Escape);
  EXPECT_TRUE(OnScreen("Quit the game?")) << Screen();
  // A second Escape while the dialog is open must leave it so that one Cancel still closes it; a
  // second dialog stacked on the first would remain on screen.
  TapKey(engine::KeyCode::Escape);
  ASSERT_TRUE(Press("Cancel"));
  EXPECT_FALSE(OnScreen("Quit the game?"));
  TapKey(engine::KeyCode::Escape);
  ASSERT_TRUE(Press("Quit"));
  EXPECT_TRUE(engine::Device::QuitRequested());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
