/*
 * Plays the ways a fight can end: the countdown, a boss clear, the league and raid decisions and
 * the developers' automatic clear. Most tests enter an ordinary adventure map and then change the
 * mode in the stored request, which works because the end of a fight reads the mode when it
 * happens. Time is moved on with RunSeconds, a little past a full second so that the tick due then
 * has run. Outcomes are read from the HUD's log lines, from screens under the UI root, from the
 * record or from the active scene. A screen or scene that an end opens must be registered before
 * that end is reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "core/CustomData.h"
#include "core/QVUserData.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/render/LineRenderer.h"
#include "online/LeagueResultUI.h"
#include "online/MyLeagueMode.h"
#include "stages/TimeOverUI.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class FightEnd : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    Record()._MyLeagueData._Lv = 1;  // as a started game has it
  }
  static MainUIMgr& Hud() { return *MainUIMgr::Singleton; }
  // Screens made under the UI root by the path's template root name.
  static int ScreensNamed(const std::string& name) {
    engine::GameObject* root = MyUtil::GetMainUI();
    if (!root) return 0;
    // Compared by prefix, since instantiated screens carry "(Clone)" after their name. A destroyed
    // screen can still hang under the root and is not counted.
    int found = 0;
    for (engine::Transform* child : root->GetTransform().Children())
      if (child->GetGameObject().Name().rfind(name, 0) == 0 && !child->GetGameObject().IsDestroyed()) ++found;
    return found;
  }
  static int LogCount(const std::string& text) {
    const std::vector<std::string> lines = Hud().LogLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  // A league result screen that only keeps its outcome.
  static void RegisterResultScreen() {
    // Must run before the fight is decided: the director opens the screen by this path and then
    // gets this bare one.
    engine::Resources::Register(LeagueResultUI::kPath, [] {
      engine::GameObject& screen = engine::GameObject::Create("LeagueResultUI");
      screen.AddComponent<LeagueResultUI>();
      return &screen;
    });
  }
  static std::vector<std::string> Results() {
    std::vector<std::string> results;
    if (engine::GameObject* root = MyUtil::GetMainUI())
      for (auto* screen : root->GetComponentsInChildren<LeagueResultUI>(true))
        if (screen && !screen->GetGameObject().IsDestroyed()) results.push_back(screen->_Result);
    return results;
  }
  // Fighters beside the own character, each with its side and whether it fell.
  void Fighters(const std::vector<std::pair<MyCharType, bool>>& sides) {
    // The own character leaves the list but stays in the scene, so the rules see just the sides
    // given here.
    Mgr()._PlayerList.clear();
    for (const auto& [type, dead] : sides) {
      // The same template serves for friend and foe; only _Type and _IsDie tell the rule who it
      // is.
      engine::GameObject* body = engine::Instantiate("Character/MyChar/Char_01_0");
      Player* unit = body->GetComponent<Player>();
      unit->_Type = type;
      unit->_IsDie = dead;
      Mgr()._PlayerList.emplace_back(unit);
    }
  }
};

TEST_F(FightEnd, TheCountdownRunsOutIntoTheTimeOverUnlessTheMapIsClearFirst) {
  Enter(Adventure("Stage_1_2_1"));
  EXPECT_EQ(Mgr()._LateSec, MainSceneMgr::kStageSeconds);
  // Shortens the running countdown: two ticks remain, and the second one opens the screen.
  Mgr()._LateSec = 2;
  RunSeconds(2.1);
  EXPECT_EQ(Mgr()._LateSec, 0);
  EXPECT_EQ(ScreensNamed("TimeOverUI"), 1);
  for (const auto& unit : Mgr()._PlayerList) {
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->_Freeze);
    EXPECT_TRUE(unit->_AtkStop);
    EXPECT_TRUE(unit->_SafeMode);
  }
}

TEST_F(FightEnd, AClearInTheLastSecondWinsOverTheTimeOver) {
  Enter(Adventure("Stage_1_2_1"));
  Mgr()._LateSec = 1;
  RunSeconds(0.5);
  // Set between two ticks. The next one finds the map clear and ends the routine before it takes
  // the last second off, so _LateSec stays at 1.
  Mgr()._MapClear = true;
  RunSeconds(1.0);
  EXPECT_EQ(Mgr()._LateSec, 1);
  EXPECT_EQ(ScreensNamed("TimeOverUI"), 0);
  EXPECT_FALSE(Mgr().IsRoutineRunning("SetLateTime"));
}

TEST_F(FightEnd, ABossClearShowsTheBossThenCountsFiveToTheClearScreen) {
  struct Case {
    StageMode mode;
    const char* key;
  };
  for (Case c : {Case{StageMode::Adventure, "value초후 마을로 돌아갑니다."},
                 Case{StageMode::Dungeon, "DungeonClearLog_01"}}) {
    Enter(Adventure("Stage_1_2_1"));
    // Changed after the map has started, so one map serves both modes; here the mode only picks
    // the text of the countdown.
    MainSceneMgr::_StageData->_StageMode = c.mode;
    Mgr().BossClear();
    EXPECT_TRUE(Mgr()._MapClear);
    EXPECT_TRUE(Mgr()._BossClear);
    EXPECT_FALSE(Hud()._PauseUI->ActiveSelf());
    Player& me = *Mgr().GetMyCharPlayer();
    EXPECT_TRUE(me._Freeze);
    // The boss is shown for four seconds, during which the player is frozen. Just after that the
    // count has begun, so "5" is in the log and "4" is not yet.
    RunSeconds(4.05);
    EXPECT_FALSE(me._Freeze);
    EXPECT_TRUE(me._AtkStop);  // no more swings on this map
    EXPECT_EQ(LogCount(MyUtil::GetLocalizeTextWithKey(c.key, "5")), 1) << c.key;
    EXPECT_EQ(LogCount(MyUtil::GetLocalizeTextWithKey(c.key, "4")), 0);
    const std::int64_t played = MainSceneMgr::_PlayTime;
    // One number a second: 4, 3, 2 and 1 come in this span, and the fifth second below ends the
    // count together with the measuring of play time.
    RunSeconds(4.0);
    for (const char* count : {"4", "3", "2", "1"})
      EXPECT_EQ(LogCount(MyUtil::GetLocalizeTextWithKey(c.key, count)), 1) << count;
    EXPECT_TRUE(Mgr().IsRoutineRunning("PlayTimeCheck"));
    RunSeconds(1.0);
    EXPECT_FALSE(Mgr().IsRoutineRunning("PlayTimeCheck"));
    EXPECT_GE(MainSceneMgr::_PlayTime, played + 4);
    // No time-over after the clear.
    Mgr()._LateSec = 1;
    // Longer than the one second left, so a countdown that still ran would have opened the screen
    // by now.
    RunSeconds(1.5);
    EXPECT_EQ(ScreensNamed("TimeOverUI"), 0);
  }
}

TEST_F(FightEnd, ADeliveryBossClearSendsTheHeroToTheLeader) {
  Enter(Adventure("Stage_1_2_1"));
  MainSceneMgr::_StageData->_StageMode = StageMode::Delivery;
  engine::GameObject& leader = engine::GameObject::Create("Leader");
  leader.GetTransform().SetPosition({4, 0, 2});
  engine::GameObject& sight = engine::GameObject::Create("HeroSight", &leader);
  // Starts switched off, so the check below can tell that the clear has turned it on.
  sight.SetActive(false);
  Mgr()._LeaderHero = &leader;
  Mgr().BossClear();
  RunSeconds(4.05);
  EXPECT_TRUE(Mgr()._StartDelivery);
  ASSERT_TRUE(Mgr()._DeliveryHere);
  EXPECT_EQ(&Mgr()._DeliveryHere->GetTransform().Parent()->GetGameObject(), Hud()._WorldUI.Get());
  EXPECT_TRUE(sight.ActiveSelf());
  EXPECT_EQ(sight.GetTransform().LocalScale().x, 0.5f);
  ASSERT_TRUE(Hud()._LineRenderer);
  EXPECT_TRUE(Hud()._LineRenderer->Enabled());
  // Point 1 is the far end of the guide line and lies on the leader, who was placed at x = 4.
  EXPECT_EQ(Hud()._LineRenderer->GetPosition(1).x, 4.0f);
  // The countdown waits for the hero to reach the leader.
  RunSeconds(2.0);
  EXPECT_EQ(LogCount(MyUtil::GetLocalizeTextWithKey("DungeonClearLog_01", "5")), 0);
  Mgr().HideDeliveryHere();
  EXPECT_FALSE(Mgr()._DeliveryHere->ActiveSelf());
}

TEST_F(FightEnd, TheLeagueResultIsDecidedOnceByTheModesRule) {
  using Side = std::pair<MyCharType, bool>;
  const Side me{MyCharType::Player, false};
  const Side meDead{MyCharType::Player, true};
  const Side foe{MyCharType::Monster, false};
  const Side foeDead{MyCharType::Monster, true};
  const Side rival{MyCharType::FreeForAll, false};
  const Side rivalDead{MyCharType::FreeForAll, true};
  struct Case {
    MyLeagueMode mode;
    std::vector<Side> fighters;
    std::vector<std::string> results;
  };
  // In the team modes a side is beaten once its last fighter has fallen, so one death in a pair
  // decides nothing. In FreeForAll the own death loses at once, even with three rivals standing,
  // while a win needs the three of them down.
  const std::vector<Case> cases = {
      {MyLeagueMode::OneVsOne, {me, foeDead}, {"win"}},
      {MyLeagueMode::OneVsOne, {meDead, foe}, {"lose"}},
      {MyLeagueMode::OneVsOne, {me, foe}, {}},
      {MyLeagueMode::TwoVsTwo, {meDead, me, foeDead, foe}, {}},
      {MyLeagueMode::TwoVsTwo, {me, me, foeDead, foeDead}, {"win"}},
      {MyLeagueMode::TwoVsTwo, {meDead, meDead, foe, foe}, {"lose"}},
      {MyLeagueMode::FreeForAll, {meDead, rival, rival, rival}, {"lose"}},
      {MyLeagueMode::FreeForAll, {me, rivalDead, rivalDead, rivalDead}, {"win"}},
      {MyLeagueMode::FreeForAll, {me, rival, rivalDead, rivalDead}, {}},
  };
  for (const Case& c : cases) {
    // A new director for each case, because the old one remembers that its fight has been decided.
    Enter(Adventure("Stage_1_2_1"));
    RegisterResultScreen();
    MainSceneMgr::_StageData->_LeagueMode = c.mode;
    Fighters(c.fighters);
    Mgr().CheckFinishLeague();
    EXPECT_EQ(Results(), c.results) << static_cast<int>(c.mode) << " " << c.fighters.size();
    // A later death decides nothing more.
    for (auto& unit : Mgr()._PlayerList) unit->_IsDie = true;
    // With the whole list fallen the rule is asked again. A decided fight must not open a second
    // screen, while an open one may be decided now, hence at most one result.
    Mgr().CheckFinishLeague();
    RunFrames(1);
    EXPECT_LE(Results().size(), 1u);
  }
}

TEST_F(FightEnd, ALeagueTimeOverLosesAndStopsTheGhost) {
  Enter(Adventure("Stage_1_2_1"));
  RegisterResultScreen();
  MainSceneMgr::_StageData->_StageMode = StageMode::League;
  Player& ghost = *Mgr().GetMyCharPlayer();
  // The player shares its data with the record. Without a copy, stopping the ghost would set the
  // speed of the owned character to 0 as well.
  ghost._CharData = std::make_shared<CharData>(*ghost._CharData);  // a ghost carries its own data
  Mgr()._DummyPlayer = &ghost.GetGameObject();
  Mgr()._LateSec = 1;
  RunSeconds(1.1);
  EXPECT_EQ(Results(), (std::vector<std::string>{"lose"}));
  EXPECT_EQ(ghost._CharData->_PassiveData._MoveSpeed, 0.0f);
}

TEST_F(FightEnd, ARaidEndsOnceWhenTheLastMemberFalls) {
  Enter(Adventure("Stage_1_2_1"));
  MainSceneMgr::_StageData->_StageMode = StageMode::Raid;
  engine::SceneManager::Register(MainSceneMgr::kRaidLobbyScene, [](engine::Scene&) {});
  Fighters({{MyCharType::Player, true}, {MyCharType::Player, false}});
  engine::GameObject* boss = engine::Instantiate("Character/MyChar/Char_01_0");
  Player& bossUnit = *boss->GetComponent<Player>();
  // A copy again, so that the 4321 hit points belong to the boss and not to hero_.
  bossUnit._CharData = std::make_shared<CharData>(*hero_);
  bossUnit._CharData->_HP = 4321;
  Mgr()._BossChar = &boss->GetTransform();
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  // A known start: while a member still stands the value must remain 0, and the boss's hit points
  // are saved only when the last one falls.
  record._RaidData._SaveBossHP = 0;
  Mgr().CheckFinishRaid();
  EXPECT_EQ(record._RaidData._SaveBossHP, 0);  // one still stands
  Mgr()._PlayerList[1]->_IsDie = true;
  Mgr().CheckFinishRaid();
  // The second call stands for another death reported in the same moment; the raid must still end
  // in a single, regular way.
  Mgr().CheckFinishRaid();
  EXPECT_EQ(record._RaidData._SaveBossHP, 4321);
  EXPECT_FALSE(Mgr().IsRoutineRunning("SetLateTime"));
  // The return to the lobby is delayed: after 1.4 seconds the battle is still there, after 1.7 it
  // is gone.
  RunSeconds(1.4);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  RunSeconds(0.3);
  EXPECT_EQ(Active(), MainSceneMgr::kRaidLobbyScene);
}

TEST_F(FightEnd, TheDevelopersAutomaticClearOpensTheClearScreen) {
  // A template that is already registered is kept; the bare object only fills a gap.
  if (!engine::Resources::Exists(MainUIMgr::kStageClearPath))
    engine::Resources::Register(MainUIMgr::kStageClearPath,
                                [] { return &engine::GameObject::Create("StageClearUI"); });
  CustomData::_AutoStageClearMode = true;
  Enter(Adventure("Stage_1_2_1"));
  // The flag is static and would clear the maps of later tests too. The director has read it
  // during Enter, so the screen still comes, a moment after the first frame.
  CustomData::_AutoStageClearMode = false;
  EXPECT_EQ(ScreensNamed("StageClearUI"), 0);
  RunSeconds(0.15);
  EXPECT_EQ(ScreensNamed("StageClearUI"), 1);
}

}  // namespace
}  // namespace qv
