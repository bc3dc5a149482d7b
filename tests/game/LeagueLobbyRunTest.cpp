/*
 * Follows one league match from town to the league scene, into the arena and back, checking the
 * screen and the player's league record on the way. The first test fixes the network clock,
 * because the season's dates depend on the day. The second plays the journey from a script. Scene
 * changes are awaited by name, since a press only begins them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/UserMgr.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "online/LeagueResultUI.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"
#include "tests/game/GameFixture.h"

namespace {

class LeagueLobbyRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  // Reads through the singleton on each call, so a check sees the current record.
  static const qv::MyLeagueData& League() { return qv::UserMgr::Singleton->_QVUserData._MyLeagueData; }
  // The clock is global to the process, so a fixed time would carry over into the next test.
  // TearDown also runs when an assertion ends the test early.
  void TearDown() override {
    engine::NetworkClock::Reset();
    GameTest::TearDown();
  }
};

// A Wednesday at noon: battles are open and the free-entry window is hours from its end.
std::chrono::system_clock::time_point Wednesday() {
  using namespace std::chrono;
  // The time is in UTC. The week around 30 December 2026 runs from Monday the 28th to Sunday 3
  // January 2027, so the expected season crosses the new year.
  return sys_days(year{2026} / December / 30) + hours(12);
}

TEST_F(LeagueLobbyRunTest, FromTownThroughTheLeagueSceneIntoAMatchAndBack) {
  // Set before the game starts, so the start-up sees the fixed time too.
  engine::NetworkClock::Set(Wednesday());
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("League"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LeagueScene"; }));
  Wait(1);
  EXPECT_TRUE(OnScreen("Weekly League")) << Screen();
  // The first visit starts the season on that Monday.
  EXPECT_TRUE(OnScreen("12.28.2026 ~ 01.03.2027")) << Screen();
  EXPECT_TRUE(OnScreen("No rank points this season yet")) << Screen();
  // Five free entries before the draw; drawing a match uses one, which leaves the four checked
  // below.
  EXPECT_EQ(League()._FreeEnterCount, 5);

  ASSERT_TRUE(Press("League battle"));
  ASSERT_TRUE(Press("Set off"));
  Wait(0.6);
  EXPECT_TRUE(OnScreen("Free entries")) << Screen();
  EXPECT_TRUE(OnScreen("Refill in")) << Screen();
  ASSERT_TRUE(Press("Draw a match"));
  EXPECT_EQ(League()._FreeEnterCount, 4);
  EXPECT_TRUE(OnScreen("Choosing the match...")) << Screen();
  // Waits for the scene's name and its director both, as the steps after it need the running
  // battle.
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }));
  // Must hold before the request is read below, otherwise a null pointer would be followed.
  ASSERT_TRUE(qv::MainSceneMgr::_StageData);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::League);

  // Matches with items are fought under auto-play; without items the button is not there.
  Wait(1);
  if (qv::MainSceneMgr::_StageData->_IsItemMode) {
    ASSERT_TRUE(Press("Auto"));
  }
  const auto decided = [] { return qv::LeagueResultUI::_CheckResultUI; };
  // Counts up to 80 seconds of game time and stops as soon as the result is decided. WaitUntil is
  // limited by real time instead.
  for (int second = 0; second < 80 && !decided(); ++second) Wait(1);
  ASSERT_TRUE(decided());
  ASSERT_TRUE(Press("Leave"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LeagueScene"; }));
  // The next visit publishes the entry, and the podium shows it.
  ASSERT_TRUE(WaitUntil([this] { return OnScreen("Robin"); })) << Screen();
  // A loss also earns a point, so this holds whoever won the match.
  EXPECT_FALSE(OnScreen("No rank points this season yet"));

  ASSERT_TRUE(Press("Ranking"));
  ASSERT_TRUE(WaitUntil([this] { return OnScreen("1.") && OnScreen("You"); })) << Screen();
  // The full path names this window's own button. Further down the reward and info windows are
  // open together, each with a CloseBtn, and the one opened last is closed first.
  ASSERT_TRUE(Press("UI Root/MainUI/LeagueRankUI(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("League info"));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("Novice Gladiator")) << Screen();
  ASSERT_TRUE(Press("Rewards"));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("Rank 501 and below")) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/LeagueRewardInfoUI(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("UI Root/MainUI/LeagueInfoUI(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  Wait(1);
  const std::vector<std::string> errors = ErrorLines();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace

namespace {
TEST_F(LeagueLobbyRunTest, TheScriptTwinPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  const bool played = PlayScript("league.txt");
  // PlayScript records a failure itself when the script cannot be loaded; for a step that failed,
  // the screen printed here shows where it stopped. The check is not fatal, so the error lines are
  // still examined.
  EXPECT_TRUE(played) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}
}  // namespace
