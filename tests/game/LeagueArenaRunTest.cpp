#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "online/LeagueResultUI.h"
#include "online/MyLeagueMode.h"
#include "stages/DeliveryData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// Fights the lobby sends the player into: the league arena of each mode and a delivery's boss
// map with its heroes, entered with the request the lobby's screens store.
class ArenaRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static void Enter(std::shared_ptr<qv::StageData> request) {
    qv::UserMgr::Singleton->SaveUserData();
    qv::MyUtil::ReloadCharStat();
    qv::MainSceneMgr::_StageData = std::move(request);
    engine::SceneManager::LoadScene(qv::MainSceneMgr::kSceneName);
  }
  bool MapShows(char glyph) {
    for (const std::string& line : Front().GetTextScreen().Map().Render())
      if (line.find(glyph) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ArenaRunTest, EachLeagueModeFillsTheArenaAndReleasesTheFightersAfterTheCount) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  struct Case {
    qv::MyLeagueMode mode;
    std::size_t fighters;
    char other;
  };
  for (const Case c : {Case{qv::MyLeagueMode::OneVsOne, 2, 'e'}, Case{qv::MyLeagueMode::TwoVsTwo, 4, 'a'},
                       Case{qv::MyLeagueMode::FreeForAll, 4, 'e'}}) {
    qv::UserMgr::Singleton->_QVUserData._MyLeagueData._Lv = 1;
    auto request = std::make_shared<qv::StageData>();
    request->_StageMode = qv::StageMode::League;
    request->_LeagueMode = c.mode;
    Enter(request);
    ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }));
    RunFrames(2);
    qv::MainSceneMgr& director = *qv::MainSceneMgr::Singleton();
    EXPECT_TRUE(OnScreen("Finding opponents")) << Screen();
    ASSERT_EQ(director._PlayerList.size(), c.fighters);
    EXPECT_TRUE(MapShows('@'));
    EXPECT_TRUE(MapShows(c.other));
    Wait(3.2);
    EXPECT_FALSE(OnScreen("Finding opponents"));
    // Six seconds from the first frame, then up to half a second per fighter.
    Wait(5.2);
    for (const auto& fighter : director._PlayerList) {
      ASSERT_TRUE(fighter);
      EXPECT_FALSE(fighter->_AtkStop);
      EXPECT_FALSE(fighter->_Freeze);
    }
    Wait(2);
  }
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(ArenaRunTest, EachLeagueModeIsFoughtToItsResultAndBackToTown) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  const qv::MyLeagueData& league = qv::UserMgr::Singleton->_QVUserData._MyLeagueData;
  // The season the league scene's first visit would start, so that visit keeps these battles.
  qv::MyUtil::ResetMyLeagueData();
  int battles = 0;
  for (const qv::MyLeagueMode mode :
       {qv::MyLeagueMode::OneVsOne, qv::MyLeagueMode::TwoVsTwo, qv::MyLeagueMode::FreeForAll}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto request = std::make_shared<qv::StageData>();
    request->_StageMode = qv::StageMode::League;
    request->_LeagueMode = mode;
    Enter(request);
    ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }));
    ++battles;
    // A match lasts at most a minute after the count; auto-play fights it.
    ASSERT_TRUE(Press("Auto"));
    const auto decided = [] { return qv::LeagueResultUI::_CheckResultUI; };
    for (int second = 0; second < 80 && !decided(); ++second) Wait(1);
    ASSERT_TRUE(decided());
    RunFrames(2);
    EXPECT_TRUE(OnScreen("Victory!") || OnScreen("Defeat...")) << Screen();
    EXPECT_TRUE(OnScreen("Rank points")) << Screen();
    // Every battle is one win or one loss, five points or one.
    EXPECT_EQ(league._WinCount + league._LoseCount, battles);
    EXPECT_EQ(qv::MyUtil::GetLeagueRankPoint(), league._WinCount * 5 + league._LoseCount);
    // The result leads back to the league scene, and its town button to town.
    ASSERT_TRUE(Press("Leave"));
    ASSERT_TRUE(WaitUntil([] { return SceneName() == "LeagueScene"; }));
    ASSERT_TRUE(Press("To town"));
    ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
    Wait(2);
  }
  const std::vector<std::string> errors = ErrorLines();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(ArenaRunTest, ADeliveryBossMapPlacesTheMissionsHeroesWhoGreetTheHero) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  auto request = qv::MyUtil::GetNewStageData("Stage_1_1_1");
  request->_StageMode = qv::StageMode::Delivery;
  request->_CurrentIndex = static_cast<int>(request->_StageCodeList.size()) - 1;
  request->_DeliveryData = std::make_shared<qv::DeliveryData>();
  request->_DeliveryData->_Level = 1;
  request->_DeliveryData->_HeroList = {"Hero_Sprite_01", "Hero_Sprite_02", "Hero_Sprite_03"};
  request->_DeliveryData->_HeroName = {"Hero_Name_1", "Hero_Name_2", "Hero_Name_3"};
  Enter(request);
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }));
  RunFrames(2);
  qv::MainSceneMgr& director = *qv::MainSceneMgr::Singleton();
  ASSERT_EQ(director._HeroList.size(), 3u);
  EXPECT_TRUE(MapShows('H'));
  EXPECT_TRUE(MapShows('h'));
  auto* leader = director._HeroList[0]->GetGameObject().GetComponent<qv::Hero>();
  EXPECT_TRUE(leader->_Leader);
  EXPECT_EQ(leader->_Name, "Lucas");
  EXPECT_TRUE(leader->_CharInfoUI);
  // The own character walks up to a plain hero: the hero greets it.
  director._MyChar->SetPosition(director._HeroList[1]->Position());
  RunFrames(3);
  EXPECT_TRUE(director._HeroList[1]->GetGameObject().GetComponent<qv::Unit>()->_DontTalk);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
