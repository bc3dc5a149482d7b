#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

class BattleEntryTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  bool ReachLobby() {
    if (!Press("Start as guest")) return false;
    if (!WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; })) return false;
    RunFrames(1);
    return true;
  }
  // The four steps of every entry into a fight, as the stage slot takes them.
  static void EnterStage(const std::string& stage) {
    qv::UserMgr::Singleton->SaveUserData();
    qv::MyUtil::ReloadCharStat();
    qv::MainSceneMgr::_StageData = qv::MyUtil::GetNewStageData(stage);
    engine::SceneManager::LoadScene(qv::NextMapMgr::kSceneName);
  }
  std::vector<std::string> MapLines() { return Front().GetTextScreen().Map().Render(); }
  bool MapShows(char glyph) {
    for (const std::string& line : MapLines())
      if (line.find(glyph) != std::string::npos) return true;
    return false;
  }
};

TEST_F(BattleEntryTest, AStageRequestLeadsThroughTheLoadingPictureIntoTheBattle) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobby());
  // A first stage played before: no cut-scene, the free pet along.
  qv::UserMgr::Singleton->_QVUserData.freePetValue = 1;
  EnterStage("Stage_1_2_1");
  RunFrames(2);
  ASSERT_EQ(SceneName(), "NextMap");
  Wait(3.9);
  EXPECT_EQ(SceneName(), "NextMap");
  Wait(0.3);
  ASSERT_EQ(SceneName(), "MainScene");
  RunFrames(2);
  qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
  ASSERT_NE(director, nullptr);
  ASSERT_TRUE(director->_MyChar);
  EXPECT_TRUE(MapShows('@'));
  EXPECT_TRUE(MapShows('p'));
  EXPECT_TRUE(MapShows('A'));
  EXPECT_TRUE(MapShows('B'));
  EXPECT_TRUE(OnScreen("music: Theme_01"));
  // Auto-play by the player's own button: the character turns to steer itself.
  ASSERT_TRUE(Press("Auto"));
  EXPECT_FALSE(director->GetMyCharPlayer()->_CustomMove);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
