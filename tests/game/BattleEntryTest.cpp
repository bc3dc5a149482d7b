#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "combat/BossActionMgr.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Format.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

class BattleEntryTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  bool ReachLobby() {
    if (!StartAsGuest()) return false;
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
  // From the title screen into the stage's battle, on its last (boss) map when asked; the
  // director once the battle scene has run two frames, or null.
  qv::MainSceneMgr* IntoBattle(const std::string& stage, bool lastMap = false) {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
    Wait(9);
    if (!ReachLobby()) return nullptr;
    qv::UserMgr::Singleton->_QVUserData.freePetValue = 1;
    EnterStage(stage);
    if (lastMap) {
      qv::StageData& request = *qv::MainSceneMgr::_StageData;
      request._CurrentIndex = static_cast<int>(request._StageCodeList.size()) - 1;
    }
    if (!WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }))
      return nullptr;
    RunFrames(2);
    return qv::MainSceneMgr::Singleton();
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
  qv::Player& me = *director->GetMyCharPlayer();
  // Every hit is followed by a second one (at the configuration's chance).
  me._CharData->_PassiveData._DoubleDamage = 100;
  // Walked by the keys up to the nearest monster, then auto-play by the player's own button:
  // the hero swings on its own, numbers show over the monsters and a double hit's shout.
  bool number = false;
  bool shout = false;
  bool autoPlay = false;
  engine::KeyCode held = engine::KeyCode::None;
  for (int step = 0; step < 600 && !(number && shout); ++step) {
    engine::KeyCode want = engine::KeyCode::None;
    const engine::Vector3 at = me.GetTransform().Position();
    float best = 1e9f;
    engine::Vector3 to;
    for (const auto& mob : director->_MonsterList) {
      if (!mob) continue;
      const engine::Vector3 d = mob->Position() - at;
      if (d.x * d.x + d.z * d.z < best) {
        best = d.x * d.x + d.z * d.z;
        to = d;
      }
    }
    if (!autoPlay && best < 1e9f && best > 2.0f) {
      want = KeyToward(to);
    }
    HoldInstead(held, want);
    if (!autoPlay && best <= 2.0f) {
      ASSERT_TRUE(Press("Auto"));
      EXPECT_FALSE(me._CustomMove);
      autoPlay = true;
    }
    Wait(0.05);
    const std::string screen = Screen();
    number = number || std::regex_search(screen, std::regex("- [0-9]"));
    shout = shout || screen.find("\"Once more!\"") != std::string::npos;
  }
  if (held != engine::KeyCode::None) engine::Input::ReleaseKey(held);
  EXPECT_TRUE(number) << Screen();
  // The three hero skills, cast as the in-battle item bar casts them: each strike shows on the
  // map, and each skill leaves the battle at its own speed.
  const float speed = engine::Time::timeScale;
  for (const char* skill : {"Item_000050", "Item_000051", "Item_000052"}) {
    me._CharData->_Equip_Skill = {skill};
    me.UseSkill(0);
    bool struck = false;
    for (int step = 0; step < 200 && !(struck && !me._SkillOn); ++step) {
      Wait(0.02);
      struck = struck || MapShows('X') || MapShows('%') || MapShows('!');
    }
    EXPECT_TRUE(struck) << skill << "\n" << Screen();
    EXPECT_FALSE(me._SkillOn) << skill;
    EXPECT_FLOAT_EQ(engine::Time::timeScale, speed) << skill;
  }
  EXPECT_TRUE(shout) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BattleEntryTest, TheHudControlsSteerFightPauseAndCarryToTheNextMap) {
  qv::MainSceneMgr* director = IntoBattle("Stage_1_2_1");
  ASSERT_NE(director, nullptr);
  qv::Player* hero = director->GetMyCharPlayer();
  ASSERT_NE(hero, nullptr);
  // By hand: W walks the hero up the map, Space swings.
  ASSERT_TRUE(hero->_CustomMove);
  const float startZ = hero->GetTransform().Position().z;
  Front().HoldKey(engine::KeyCode::W, 0.5);
  Wait(0.3);
  EXPECT_TRUE(hero->_Go);
  Wait(0.4);
  EXPECT_FALSE(hero->_Go);
  EXPECT_GT(hero->GetTransform().Position().z, startZ + 0.2f);
  const std::int32_t swing = hero->_UnitID;
  Front().HoldKey(engine::KeyCode::Space, 0.3);
  Wait(0.4);
  EXPECT_NE(hero->_UnitID, swing);
  // The pause screen stops the fight until resumed.
  ASSERT_TRUE(Press("Pause"));
  RunFrames(1);
  EXPECT_TRUE(OnScreen("Paused"));
  ASSERT_TRUE(Press("Resume"));
  EXPECT_FALSE(OnScreen("Paused"));
  // Auto-play and speed-up, chosen here, hold on the next map.
  ASSERT_TRUE(Press("Auto"));
  ASSERT_TRUE(Press("Speed x1"));
  EXPECT_TRUE(Pressable("Speed x1.8"));
  bool nextMap = false;
  for (int second = 0; second < 240 && !nextMap; ++second) {
    Wait(1);
    qv::MainSceneMgr* now = qv::MainSceneMgr::Singleton();
    nextMap = SceneName() == "MainScene" && now && qv::MainSceneMgr::_StageData &&
              qv::MainSceneMgr::_StageData->_CurrentIndex == 1 && now->_MyChar;
  }
  ASSERT_TRUE(nextMap) << SceneName();
  RunFrames(2);
  qv::Player* again = qv::MainSceneMgr::Singleton()->GetMyCharPlayer();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->_CustomMove);
  EXPECT_TRUE(qv::MainSceneMgr::_OnGameSpeedUp);
  EXPECT_TRUE(Pressable("Speed x1.8"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BattleEntryTest, TheHudShowsTheFightAndTheBossClearCountsDownToTheClearScreen) {
  // Straight to the stage's boss map.
  qv::MainSceneMgr* director = IntoBattle("Stage_1_2_1", true);
  ASSERT_NE(director, nullptr);
  qv::Player& me = *director->GetMyCharPlayer();
  // The countdown, the hero's HP, the stage title and the log's coloured heading.
  EXPECT_TRUE(std::regex_search(Screen(), std::regex("0[23]:[0-5][0-9]"))) << Screen();
  EXPECT_TRUE(OnScreen(engine::Format::N0(me._CharData->_HP))) << Screen();
  EXPECT_TRUE(OnScreen("Stage 1-2")) << Screen();
  EXPECT_TRUE(OnScreen("[System]")) << Screen();
  ASSERT_TRUE(Press("Auto"));
  bool combo = false;
  for (int step = 0; step < 1200 && !director->_BossClear; ++step) {
    // Every monster falls to one hit.
    for (const auto& mob : director->_MonsterList)
      if (mob)
        if (auto* unit = mob->GetGameObject().GetComponent<qv::Unit>(); unit && unit->_CharData)
          unit->_CharData->_HP = std::min(unit->_CharData->_HP, 1);
    Wait(0.05);
    combo = combo || OnScreen(" Combo");
  }
  ASSERT_TRUE(director->_BossClear) << Screen();
  EXPECT_TRUE(combo);
  Wait(4.2);
  EXPECT_TRUE(OnScreen("Back to town in 5 s.")) << Screen();
  Wait(5);
  EXPECT_TRUE(OnScreen("Back to town in 1 s.")) << Screen();
  EXPECT_FALSE(director->IsRoutineRunning("PlayTimeCheck"));
  RunFrames(2);
  EXPECT_NE(engine::GameObject::Find("UI Root/MainUI/StageClearUI(Clone)"), nullptr) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BattleEntryTest, WaitingOutTheCountdownOpensTheTimeOverScreen) {
  qv::MainSceneMgr* director = IntoBattle("Stage_1_2_1");
  ASSERT_NE(director, nullptr);
  qv::Player& me = *director->GetMyCharPlayer();
  // The map's shelter shields the hero while the clock runs; the map shows it.
  EXPECT_TRUE(MapShows('S'));
  ASSERT_TRUE(director->_Map);
  engine::Transform* shelter = director->_Map->GetTransform().Find("SafeZone/Zone_0");
  ASSERT_NE(shelter, nullptr);
  me.GetTransform().SetPosition(shelter->Position());
  RunFrames(3);
  EXPECT_TRUE(me._SafeMode);
  Wait(qv::MainSceneMgr::kStageSeconds - 9);
  EXPECT_TRUE(OnScreen("00:0")) << Screen();
  Wait(10);
  EXPECT_EQ(director->_LateSec, 0);
  EXPECT_TRUE(me._Freeze);
  EXPECT_TRUE(me._AtkStop);
  EXPECT_NE(engine::GameObject::Find("UI Root/MainUI/TimeOverUI(Clone)"), nullptr) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(BattleEntryTest, ABossMapShowsTheBossBarItsPatternsAndSkillMarks) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(ReachLobby());
  qv::UserMgr::Singleton->_QVUserData.freePetValue = 1;
  // Straight onto the fifth stage's boss map, as the run reaches it after its first map.
  qv::UserMgr::Singleton->SaveUserData();
  qv::MyUtil::ReloadCharStat();
  qv::MainSceneMgr::_StageData = qv::MyUtil::GetNewStageData("Stage_1_5_1");
  const auto& maps = qv::MainSceneMgr::_StageData->_StageCodeList;
  const auto boss = std::find(maps.begin(), maps.end(), "Stage_1_5_2");
  ASSERT_NE(boss, maps.end());
  qv::MainSceneMgr::_StageData->_CurrentIndex = static_cast<std::int32_t>(boss - maps.begin());
  engine::SceneManager::LoadScene(qv::NextMapMgr::kSceneName);
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }));
  RunFrames(2);
  ASSERT_TRUE(
      WaitUntil([] { return qv::MainSceneMgr::Singleton() && qv::MainSceneMgr::Singleton()->_BossChar; }));
  qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
  qv::Monster* bossUnit = director->_BossChar->GetGameObject().GetComponent<qv::Monster>();
  ASSERT_NE(bossUnit, nullptr);
  // The bar at the top of the HUD, with the boss's name and its whole health.
  EXPECT_TRUE(bossUnit->_BossHpTopUI);
  EXPECT_TRUE(OnScreen("100%")) << Screen();
  qv::Player& me = *director->GetMyCharPlayer();
  me._CharData->_HP = me._CharData->_PassiveData._MaxHP = 1000000;
  ASSERT_TRUE(Press("Auto"));
  // The boss draws patterns and the skills of the map show their warning marks.
  bool pattern = false;
  bool mark = false;
  for (int step = 0; step < 600 && !(pattern && mark); ++step) {
    Wait(0.05);
    if (auto* mgr = bossUnit->GetComponentInChildren<qv::BossActionMgr>())
      pattern = pattern || !mgr->_ActionList.empty();
    mark = mark || MapShows('+');
  }
  EXPECT_TRUE(pattern);
  EXPECT_TRUE(mark) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
