/*
 * Plays league battles up to their result screen and checks the score kept around them: level
 * steps, the loss booked at the start, the win with its streak bonus, and the way back to the
 * league scene. A case writes the league record, enters a battle, which already changes that
 * record, and then asks the HUD for an outcome. Expected sums therefore start from the values
 * after entry. The scoring cases put their own experience rewards into a table copy, so their
 * numbers do not hang on the shipped rewards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/AlertUI.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "online/LeagueResultUI.h"
#include "online/MyLeagueMode.h"
#include "stages/StageData.h"
#include "tables/League_Db.h"
#include "tests/battle/DirectorFixture.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class LeagueResult : public DirectorTest {
 protected:
  // A reference to the live record: writing through it changes what the next battle reads.
  static MyLeagueData& League() { return Record()._MyLeagueData; }
  static std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    if (engine::GameObject* root = MyUtil::GetMainUI())
      for (AlertUI* alert : root->GetComponentsInChildren<AlertUI>())
        if (alert->_TextLabel) texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  // A league battle of that mode, entered as the league scene stores it.
  void EnterLeague(MyLeagueMode mode) {
    // Level 1 ties the later checks together: its cap is the 100 in the detail text, and its
    // rewards are the table's row 0.
    League()._Lv = 1;
    auto request = std::make_shared<StageData>();
    request->_StageMode = StageMode::League;
    request->_LeagueMode = mode;
    Enter(request);
  }
  // The outcome's screen, after its first frame.
  LeagueResultUI& Result(const std::string& outcome) {
    MainUIMgr::Singleton->ShowLeagueResult(outcome);
    RunFrames(1);
    std::vector<LeagueResultUI*> screens = MyUtil::GetMainUI()->GetComponentsInChildren<LeagueResultUI>();
    EXPECT_EQ(screens.size(), 1u);
    return *screens.front();
  }
  // A missing child or label gives a marker text with the path, so the comparison fails readably
  // instead of crashing.
  static std::string Text(LeagueResultUI& screen, const std::string& path) {
    engine::Transform* child = screen.GetTransform().Find(path);
    auto* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "<no label " + path + ">";
  }
};

TEST_F(LeagueResult, TheLevelMovesOneStepByTheExperience) {
  struct Case {
    int lv, exp;
    int wantLv, wantExp;
    std::vector<std::string> alerts;
  };
  const std::string up = MyUtil::GetLocalizeTextWithKey("LeagueLv_01");
  const std::string down = MyUtil::GetLocalizeTextWithKey("LeagueLv_02");
  // Shipped caps: level 1 100, level 2 150, level 14 below the top level 15.
  const std::vector<Case> cases = {
      {1, 99, 1, 99, {}}, {1, 100, 2, 0, {up}},     {1, 200, 2, 100, {up}},     {3, -4, 2, 146, {down}},
      {1, -3, 1, 0, {}},  {14, 5000, 15, 5000, {}}, {15, 99999, 15, 99999, {}}, {20, 0, 15, 0, {}},
  };
  EnterEmptyMap();
  for (const Case& c : cases) {
    for (AlertUI* alert : MyUtil::GetMainUI()->GetComponentsInChildren<AlertUI>())
      alert->GetGameObject().SetActive(false);  // only shown alerts are read
    League()._Lv = c.lv;
    League()._Exp = c.exp;
    MyUtil::CheckLeagueLevel();
    EXPECT_EQ(League()._Lv, c.wantLv) << c.lv << " " << c.exp;
    EXPECT_EQ(League()._Exp, c.wantExp) << c.lv << " " << c.exp;
    EXPECT_EQ(Alerts(), c.alerts) << c.lv << " " << c.exp;
  }
  League()._WinCount = 3;
  League()._LoseCount = 2;
  // Fits five points a win and one a loss, 3 * 5 + 2 = 17; three wins without a loss show 15 in
  // the next case.
  EXPECT_EQ(MyUtil::GetLeagueRankPoint(), 17);
}

TEST_F(LeagueResult, AWinScoresTheStreakBonusAndTakesBackTheBookedLoss) {
  TableCopy<League_Db> league(*TableRegistry::_League_DB);
  // In order: the win's reward, the loss's charge, and the bonus for each win of the streak so
  // far.
  league.Row(0)._GetExp = {20, -5, 3};
  struct Case {
    int streakBefore;
    int streakAfter;
    int bonus;
  };
  // The bonus counts the streak before this win and stops at five: 3 * 3 = 9, while 5 and 20 both
  // give 15. The streak itself stops at 20.
  for (const Case& c : std::vector<Case>{{0, 1, 0}, {3, 4, 9}, {5, 6, 15}, {20, 20, 15}}) {
    League()._RunningWinCount = c.streakBefore;
    League()._WinCount = 2;
    League()._LoseCount = 0;
    League()._Exp = 30;
    EnterLeague(MyLeagueMode::OneVsOne);
    ASSERT_EQ(League()._Exp, 25);  // the start books the loss
    ASSERT_EQ(League()._LoseCount, 1);
    LeagueResultUI& screen = Result("win");
    EXPECT_TRUE(screen._isWin);
    EXPECT_EQ(League()._RunningWinCount, c.streakAfter);
    EXPECT_EQ(League()._WinCount, 3);
    EXPECT_EQ(League()._LoseCount, 0);
    // The reward shown is 20 + -5 = 15, added to the 25 left after entry; with a streak of 3 that
    // is 25 + 15 + 9 = 49.
    EXPECT_EQ(League()._Exp, 25 + 15 + c.bonus) << c.streakBefore;
    EXPECT_EQ(Text(screen, "UI/Win/ExpValue"), "+15");
    EXPECT_EQ(Text(screen, "Bonus"), "+" + std::to_string(c.bonus));
    EXPECT_TRUE(screen._WinUI[0]->ActiveSelf());
    EXPECT_TRUE(screen._WinUI[1]->ActiveSelf());
    EXPECT_FALSE(screen._LoseUI[1]->ActiveSelf());
    EXPECT_EQ(Text(screen, "WinCount/Win"), "3");
    EXPECT_EQ(Text(screen, "WinCount/Lose"), "0");
    EXPECT_EQ(Text(screen, "WinCount/RankPoint"), "15");
    EXPECT_EQ(Text(screen, "Exp/Detail"), "(" + std::to_string(League()._Exp) + "/100)");
    EXPECT_EQ(Text(screen, "LeagueName"), MyUtil::GetLeagueLvName(1));
    for (const auto& fighter : Mgr()._PlayerList) {
      ASSERT_TRUE(fighter);
      EXPECT_FALSE(fighter->_Go);
      EXPECT_TRUE(fighter->_AtkStop);
    }
    // The score is saved with the record.
    const UserDataStore::LoadResult saved = UserDataStore::Load();
    ASSERT_EQ(saved.state, UserDataStore::LoadState::Loaded);
    EXPECT_EQ(saved.record._MyLeagueData._WinCount, 3);
    EXPECT_EQ(saved.record._MyLeagueData._Exp, League()._Exp);
  }
}

TEST_F(LeagueResult, ALossKeepsTheBookedChargeAndShowsItOnTheRightPanel) {
  TableCopy<League_Db> league(*TableRegistry::_League_DB);
  struct Case {
    int loss;
    const char* path;
    const char* shown;
    bool losePanel;
  };
  for (const Case& c : std::vector<Case>{{-5, "UI/Lose/ExpValue", "-5", true},
                                         {0, "UI/Lose/ExpValue", "0", true},
                                         {2, "UI/Win/ExpValue", "+2", false}}) {
    league.Row(0)._GetExp = {20, c.loss, 3};
    League()._RunningWinCount = 4;
    League()._WinCount = 1;
    League()._LoseCount = 1;
    League()._Exp = 40;
    EnterLeague(MyLeagueMode::FreeForAll);
    // Read after entry, when the charge is already in: 40 becomes 35 for -5. The result screen
    // must leave it there and not charge a second time.
    const int booked = League()._Exp;
    LeagueResultUI& screen = Result("lose");
    EXPECT_FALSE(screen._isWin);
    EXPECT_EQ(League()._RunningWinCount, 0);
    EXPECT_EQ(League()._Exp, booked) << c.loss;
    EXPECT_EQ(League()._LoseCount, 2);
    EXPECT_EQ(Text(screen, c.path), c.shown);
    EXPECT_EQ(Text(screen, "Bonus"), "+0");
    // Index 0 follows the sign of the experience and index 1 the outcome. A loss that pays +2
    // shows the win panel beside the lose mark; zero counts as a lose panel.
    EXPECT_EQ(screen._LoseUI[0]->ActiveSelf(), c.losePanel);
    EXPECT_TRUE(screen._LoseUI[1]->ActiveSelf());
    EXPECT_EQ(screen._WinUI[0]->ActiveSelf(), !c.losePanel);
    EXPECT_FALSE(screen._WinUI[1]->ActiveSelf());
  }
}

TEST_F(LeagueResult, OnlyTheFirstOutcomeCountsAndTheCountdownLeaves) {
  engine::LogCapture capture;
  EnterLeague(MyLeagueMode::OneVsOne);
  LeagueResultUI& screen = Result("win");
  // Comes while the first screen is still up. It must neither open a second screen nor touch the
  // streak or the wins.
  MainUIMgr::Singleton->ShowLeagueResult("lose");
  RunFrames(1);
  EXPECT_EQ(MyUtil::GetMainUI()->GetComponentsInChildren<LeagueResultUI>().size(), 1u);
  EXPECT_EQ(League()._WinCount, 1);
  EXPECT_EQ(League()._RunningWinCount, 1);
  const int count = screen._Count;
  // Half a second before the countdown ends the battle scene is still active; the next second
  // crosses the end, and two more frames leave room for the scene change.
  RunSeconds(count - 0.5);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  RunSeconds(1.0);
  RunFrames(2);
  // Back to the league scene.
  EXPECT_EQ(Active(), LeagueResultUI::kLeagueScene);
  EXPECT_FALSE(capture.Contains("is not in this build yet"));
  // This flag is static and outlives the screen, so it has to be down again after the scene has
  // changed.
  EXPECT_FALSE(LeagueResultUI::_CheckResultUI);
}

}  // namespace
}  // namespace qv
