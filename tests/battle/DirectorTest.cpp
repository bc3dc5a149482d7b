/*
 * Loads the battle scene for different stage requests and checks what the director MainSceneMgr
 * makes of them: map, entrance and exit, own character, music, pets, traps and bullet values. A
 * test first prepares the record and a StageData, then Enter stores the request, loads the scene
 * and runs a frame; what the director reads at its start must be set before that. Mgr() then gives
 * the director of the current scene, and pointers taken from it do not outlive the next Enter.
 * Requests that cannot be played end in a lobby scene instead, with a log line that names the
 * reason.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/Char_Info.h"
#include "battle/Hero.h"
#include "battle/Pet.h"
#include "battle/UnitParts.h"
#include "core/CustomData.h"
#include "core/QVUserData.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MapSymbol.h"
#include "engine/time/Time.h"
#include "tables/Delivery_Db.h"
#include "tables/League_Db.h"
#include "tables/Stage_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class Director : public DirectorTest {
 protected:
  // The time scale is static and outlives the scene. A test that speeds the game up would
  // otherwise pass its speed on to the next one.
  void TearDown() override {
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
  }
  // A missing portal counts as not shown, but the path itself has to exist below the portal.
  static bool Shown(engine::Transform* portal, const char* path) {
    return portal && portal->Find(path)->GetGameObject().ActiveSelf();
  }
};

TEST_F(Director, NewAdventureStartsByHandWithTheGimmickAndItsMusic) {
  // The entry in this list makes the stage a new one. The hand-played start, the visible bullets
  // and the traps depend on it; the replay test below leaves it out and expects the opposite.
  Record()._NewStageCodeList = {"Stage_1_2_1"};
  MainSceneMgr::_OnAutoPlay = true;
  auto request = Adventure("Stage_1_2_1");
  request->_GimmickType = MyGimmickType::Gashi;
  Enter(request);
  MainSceneMgr& director = Mgr();
  ASSERT_TRUE(director._Map);
  ASSERT_TRUE(director._MyChar);
  EXPECT_EQ(director._PlayerList.size(), 1u);
  EXPECT_FALSE(AutoPlayOn());
  // Only this visit is played by hand; the stored wish stays, so a later replay can start
  // automatically.
  EXPECT_TRUE(MainSceneMgr::_OnAutoPlay);
  EXPECT_TRUE(director._Map->GetTransform().Find("Bullet_Maker")->GetGameObject().ActiveSelf());
  // The Gashi gimmick sets 3 or 4 traps, so 3 is the least to expect.
  EXPECT_GE(director._Pool->SpawnedCount(), 3);
  EXPECT_EQ(Music(), director._StageType == "Boss" ? "Boss_01" : "Theme_01");
  EXPECT_EQ(director._LateSec, MainSceneMgr::kStageSeconds);
  // An 'A' anywhere in the row's start point makes portal A the entrance; without one it is B.
  EXPECT_EQ(director._StartPotal->GetGameObject().Name(),
            TableRegistry::_Stage_DB->GetRow("Stage_1_2_1")->_Start_Point.find('A') != std::string::npos
                ? "A"
                : "B");
  // The own character stands at the entrance, its bar over it, the camera on it.
  const engine::Vector3 at = director._MyChar->Position();
  EXPECT_NEAR(at.x, director._StartPotal->Position().x, 1e-3f);
  EXPECT_TRUE(director.GetMyCharPlayer()->_CharInfoUI);
  EXPECT_EQ(director._MyChar->GetGameObject().GetComponent<engine::MapSymbol>()->Glyph(), '@');
}

TEST_F(Director, ReplayedAdventureHidesBulletsAndRestoresAutoPlay) {
  MainSceneMgr::_OnAutoPlay = true;
  auto request = Adventure("Stage_1_2_1");
  request->_GimmickType = MyGimmickType::Gashi;
  Enter(request);
  EXPECT_FALSE(Mgr()._Map->GetTransform().Find("Bullet_Maker")->GetGameObject().ActiveSelf());
  EXPECT_TRUE(AutoPlayOn());
  EXPECT_EQ(Mgr()._Pool->SpawnedCount(), 0);  // no gimmick on a cleared stage
}

TEST_F(Director, DeliveryTakesItsRowsBulletTimes) {
  auto request = Adventure("Stage_1_2_1");
  request->_StageMode = StageMode::Delivery;
  request->_DeliveryData = std::make_shared<DeliveryData>();
  request->_DeliveryData->_Level = 1;
  Enter(request);
  // The request's level is the number at the end of the row key. The expected values are read from
  // the row, so a change of balance in the table does not break the test.
  const Delivery_DbRow* row = TableRegistry::_Delivery_DB->GetRow("Delivery_Lv_1");
  EXPECT_EQ(Mgr()._BulletTime, row->_Bullet_Time);
  EXPECT_EQ(Mgr()._MaxHomingBulletCount, row->_Max_Homing_Bullet_Count);
  EXPECT_TRUE(Mgr().GetMyCharPlayer()->_BackPackObj->ActiveSelf());
}

TEST_F(Director, DungeonBuildsTheTowerWithTheFirstLivingCharacter) {
  hero_->_HP = 0;
  auto second = Owned("Char_02", 1, {"Char_02_0"});
  MyUtil::ReloadCharStat();
  // The reload has healed the whole roster, so the first character must be put down again;
  // otherwise it would be chosen before Char_02.
  hero_->_HP = 0;
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::Dungeon;
  request->_StageCodeList = {"Dungeon_01"};
  request->_Floor = 9;
  Enter(request);
  MainSceneMgr& director = Mgr();
  // Compares the shared pointers: the player uses the record's own object and not a copy, so
  // damage taken in the tower reaches the record.
  EXPECT_EQ(director.GetMyCharPlayer()->_CharData, second);
  EXPECT_EQ(Music(), "Tower_01");
  EXPECT_EQ(director._BulletTime, "-1");
  EXPECT_EQ(director._HomingBulletTime, "-1");
  EXPECT_EQ(director._MaxHomingBulletCount, 0);
  EXPECT_TRUE(AutoPlayOn());
  // Floor 9: the tenth, a boss floor, lies behind the exit.
  EXPECT_TRUE(Shown(director._FinishPotal.Get(), "Off/Boss_Door"));
}

TEST_F(Director, DungeonExitDoorByTheNextFloor) {
  // The exit shows what lies on floor + 1: behind 4 comes 5 with a normal door, behind 9 and 19
  // come the boss floors 10 and 20.
  for (int floor : {4, 9, 19}) {
    auto request = std::make_shared<StageData>();
    request->_StageMode = StageMode::Dungeon;
    request->_StageCodeList = {"Dungeon_01"};
    request->_Floor = floor;
    Enter(request);
    SCOPED_TRACE(floor);
    EXPECT_EQ(Shown(Mgr()._FinishPotal.Get(), "Off/Boss_Door"), floor != 4);
    EXPECT_EQ(Shown(Mgr()._FinishPotal.Get(), "Off/Normal_Door"), floor == 4);
  }
}

TEST_F(Director, DungeonWithoutALivingCharacterGoesBack) {
  hero_->_HP = 0;
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::Dungeon;
  request->_StageCodeList = {"Dungeon_01"};
  MainSceneMgr::_StageData = request;
  LoadSceneNow(MainSceneMgr::kSceneName);
  // The director turns the request down while it starts, and the change of scene needs a further
  // frame before Active() can show it. A dungeon returns to its own lobby, not to the general one.
  RunFrames(2);
  EXPECT_EQ(Active(), "DungeonLobbyScene");
  EXPECT_TRUE(Logs().Contains("no character of the roster has hit points"));
}

TEST_F(Director, LeagueBooksALossUpFront) {
  Record()._MyLeagueData._Lv = 1;
  Record()._MyLeagueData._Exp = 10;
  Record()._MyLeagueData._LoseCount = 2;
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::League;
  Enter(request);
  const League_DbRow* row = TableRegistry::_League_DB->GetRow("League_Lv1");
  // No blow has been struck yet. The loss is booked on entry, with the experience at index 1 of
  // the row, so a fight that is left early already counts as lost.
  EXPECT_EQ(Record()._MyLeagueData._LoseCount, 3);
  EXPECT_EQ(Record()._MyLeagueData._Exp, 10 + row->_GetExp[1]);
  EXPECT_EQ(Music(), "Boss_01");
  // Instantiate adds "(Clone)" to the template's name.
  EXPECT_EQ(Mgr()._Map->Name(), "LeagueBattle_01(Clone)");
}

TEST_F(Director, FarmBuildsItsMapAndCharacterAndStaysSilent) {
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::MyFarm;
  Enter(request);
  // One more frame than Enter runs, so errors from the first updates are also in the log when it
  // is checked below.
  RunFrames(1);
  ASSERT_TRUE(Mgr()._Map);
  EXPECT_EQ(Mgr()._Map->Name(), "MyFarm_01(Clone)");
  ASSERT_TRUE(Mgr()._MyChar);
  EXPECT_TRUE(Mgr().GetMyCharPlayer()->_AtkStop);
  // No countdown runs on the farm; an adventure map starts with kStageSeconds here.
  EXPECT_EQ(Mgr()._LateSec, 0);
  EXPECT_EQ(Music(), "BlackSmith_01");
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty())
      << ::testing::PrintToString(Logs().Texts(engine::LogLevel::Error));
}

TEST_F(Director, FirstEventVisitShowsTheCutSceneWithTheDefaultCharacter) {
  std::string stage;
  const Stage_Db& stages = *TableRegistry::_Stage_DB;
  // Takes the first row with an event code instead of a fixed key, so the test follows the shipped
  // table.
  for (std::size_t i = 0; i < stages.Rows.size() && stage.empty(); ++i)
    if (!stages.Rows[i]._Event_Code.empty()) stage = std::string(stages.rowNames[i]);
  ASSERT_FALSE(stage.empty());
  // The character no longer owns its default skin, yet Char_01_0 must appear: the cut-scene does
  // not go by the owned skins.
  hero_->_Skin = {"Char_01_1"};
  Enter(Adventure(stage));
  EXPECT_EQ(Mgr()._MyChar->GetGameObject().Name(), "Char_01_0(Clone)");
  EXPECT_EQ(Mgr()._LateSec, 0);
  // rfind with position 0 finds only a match at the very start, so this asks whether the map's
  // name begins with the event code.
  EXPECT_EQ(Mgr()._Map->Name().rfind(Mgr()._StageData->_EventCode, 0), 0u);
}

TEST_F(Director, BrokenRequestsGoBackToTheLobby) {
  struct Case {
    const char* name;
    std::shared_ptr<StageData> request;
    const char* log;
  };
  auto outside = Adventure("Stage_1_2_1");
  outside->_CurrentIndex = 9;
  auto noDelivery = Adventure("Stage_1_2_1");
  noDelivery->_StageMode = StageMode::Delivery;
  noDelivery->_DeliveryData = std::make_shared<DeliveryData>();
  noDelivery->_DeliveryData->_Level = 999;
  auto noLeague = std::make_shared<StageData>();
  noLeague->_StageMode = StageMode::League;
  // Each case looks for a text of its own, so a message left by an earlier case cannot satisfy a
  // later one.
  for (const Case& c : {Case{"no request", nullptr, "no stage request"},
                        Case{"index outside", outside, "map index 9 is outside"},
                        Case{"no delivery row", noDelivery, "no delivery row"},
                        Case{"no league row", noLeague, "no league row"}}) {
    SCOPED_TRACE(c.name);
    // Set only when its turn comes, because the cases share one record. It is the last case, so
    // the bad level reaches no other.
    if (std::string(c.name) == "no league row") Record()._MyLeagueData._Lv = 999;
    MainSceneMgr::_StageData = c.request;
    LoadSceneNow(MainSceneMgr::kSceneName);
    RunFrames(2);
    EXPECT_EQ(Active(), "LobbyScene");
    EXPECT_TRUE(Logs().Contains(c.log));
  }
}

TEST_F(Director, SpeedUpAndTheNewDirectorOnTheNextMap) {
  Enter(Adventure("Stage_1_2_1"));
  MainSceneMgr* first = MainSceneMgr::Singleton();
  MainUIMgr::Singleton->SetGameSpeed("1");
  int calls = 0;
  // The event is static. Its subscribers belong to the old map, and the new director must drop
  // them, which is why the count below stays 0.
  MainSceneMgr::MyDestroyObject.Add([&calls] { ++calls; });
  engine::Time::timeScale = 1.0f;  // a screen in between may have reset it
  MainSceneMgr::_StageData->_CurrentIndex = 1;
  // The same request goes in again with a higher index, which is how a run moves on to its next
  // map.
  Enter(MainSceneMgr::_StageData);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.8f);
  // The old pointer is only compared: its scene has been replaced, so it must not be followed any
  // more.
  EXPECT_NE(MainSceneMgr::Singleton(), first);
  EXPECT_EQ(MainSceneMgr::Singleton()->GetGameObject().GetScene(), &engine::SceneManager::GetActiveScene());
  MainSceneMgr::MyDestroyObject.Raise();
  EXPECT_EQ(calls, 0);
}

TEST_F(Director, StartPointsDoorsAndTheNextMap) {
  // Find a map followed by a boss map and one followed by a normal map.
  const Stage_Db& stages = *TableRegistry::_Stage_DB;
  std::string beforeBoss;
  std::string beforeNormal;
  for (std::size_t i = 0; i + 1 < stages.Rows.size(); ++i) {
    const std::string key(stages.rowNames[i]);
    // Keeps the first map of ordinary stages. The prefix is tested first, so the key is long
    // enough for the two characters taken from its end.
    if (key.rfind("Stage_", 0) != 0 || key.substr(key.size() - 2) != "_1") continue;
    if (!stages.Rows[i]._Event_Code.empty()) continue;  // a first visit plays its cut-scene
    const auto maps = MyUtil::GetStageCodeList(key);
    if (maps.size() < 2) continue;
    // maps[1] is the map behind the exit of the first one, and its type decides which door the
    // exit shows.
    const std::string& type = TableRegistry::_Stage_DB->GetRow(maps[1])->_Stage_Type;
    if (type == "Boss" && beforeBoss.empty()) beforeBoss = key;
    if (type == "Normal" && beforeNormal.empty()) beforeNormal = key;
  }
  ASSERT_FALSE(beforeBoss.empty());
  SCOPED_TRACE(beforeBoss);
  Enter(Adventure(beforeBoss));
  EXPECT_TRUE(Shown(Mgr()._FinishPotal.Get(), "Off/Boss_Door"));
  EXPECT_TRUE(Shown(Mgr()._StartPotal.Get(), "Off/Normal_Door"));
  EXPECT_FALSE(Shown(Mgr()._StartPotal.Get(), "Lock"));
  // The table need not hold such a stage, so this half runs only if one was found; the boss half
  // above is required.
  if (!beforeNormal.empty()) {
    Enter(Adventure(beforeNormal));
    EXPECT_TRUE(Shown(Mgr()._FinishPotal.Get(), "Off/Normal_Door"));
    EXPECT_FALSE(Shown(Mgr()._FinishPotal.Get(), "Off/Boss_Door"));
  }
}

TEST_F(Director, StartPointNamesTheEntrance) {
  // The table is shared by the tests and handed out as const. The row is changed in place because
  // the director looks it up there by its key.
  auto& row = const_cast<Stage_DbRow&>(*TableRegistry::_Stage_DB->GetRow("Stage_1_2_1"));
  const Stage_DbRow saved = row;
  for (const char* point : {"B", "A"}) {
    row._Start_Point = point;
    Enter(Adventure("Stage_1_2_1"));
    EXPECT_EQ(Mgr()._StartPotal->GetGameObject().Name(), point);
    EXPECT_EQ(Mgr()._FinishPotal->GetGameObject().Name(), std::string(point) == "A" ? "B" : "A");
  }
  // Later tests read the same row. The checks above are EXPECT, which go on after a failure; an
  // ASSERT would leave the function before this line.
  row = saved;
}

TEST_F(Director, BulletDamageFromTheMaximumAndTheReduction) {
  Enter(Adventure("Stage_1_2_1"));
  struct Case {
    int maxHp;
    float reduction;
    int damage;
  };
  // The damage is a fifth of the maximum less the reduction, with the fraction dropped: 1234 gives
  // 246.8, and 87.5 % of that is 215.95, so 215. 1237 at 50 % gives 123.7, where rounding would
  // make 124.
  for (Case c : {Case{1234, 12.5f, 215}, Case{1237, 50.0f, 123}}) {
    hero_->_PassiveData._MaxHP = c.maxHp;
    // Cleared so that _MaxHP alone is the maximum.
    hero_->_PassiveData._IncMaxHP = 0;
    hero_->_PassiveData._DecBulletDamage = c.reduction;
    Mgr().SetBulletDamage();
    EXPECT_EQ(Mgr()._BulletDamage, c.damage) << c.maxHp;
  }
}

TEST_F(Director, PackagePetComesEvenWithoutStamina) {
  Record().freePetValue = 0;
  Record()._EventCodeList = {"package_1"};
  Enter(Adventure("Stage_1_2_1"));
  ASSERT_EQ(Mgr()._PetList.size(), 1u);
  EXPECT_EQ(Mgr()._PetList.front()->GetGameObject().Name(), "RedGon_01(Clone)");
  EXPECT_EQ(Mgr()._PetList.front()->_Target.Get(), Mgr().GetMyCharPlayer());

  // Without the package and with the value still at 0 no pet comes. At 2 a different one does, so
  // package and value are two separate ways to a pet.
  Record()._EventCodeList.clear();
  Enter(Adventure("Stage_1_2_1"));
  EXPECT_TRUE(Mgr()._PetList.empty());
  Record().freePetValue = 2;
  Enter(Adventure("Stage_1_2_1"));
  ASSERT_EQ(Mgr()._PetList.size(), 1u);
  EXPECT_EQ(Mgr()._PetList.front()->GetGameObject().Name(), "BlueGon_01(Clone)");
}

TEST_F(Director, GashiSpotsAreDistinctMultiplesOfThree) {
  Record()._NewStageCodeList = {"Stage_1_2_1"};
  auto request = Adventure("Stage_1_2_1");
  Enter(request);
  MainSceneMgr& director = Mgr();
  engine::Transform& spots = director._HeroMaker->GetTransform();
  // Only the spots 0, 3, 6 and 9 and so on are used, so ten spots are the fewest that leave room
  // for four traps.
  ASSERT_GE(spots.ChildCount(), 10);
  for (int run = 0; run < 10; ++run) {
    const int before = director._Pool->SpawnedCount();
    director.MakeGashiGimmick();
    std::set<int> used;
    for (engine::Transform* child : director._Pool->GetTransform().Children()) {
      // Traps that went back to the pool stay among its children, switched off, and still have
      // their old positions.
      if (!child->GetGameObject().ActiveSelf()) continue;
      for (int i = 0; i < spots.ChildCount(); ++i)
        if (engine::Vector3::Distance(spots.GetChild(i)->Position(), child->Position()) < 1e-3f)
          used.insert(i);
    }
    const int made = director._Pool->SpawnedCount() - before;
    EXPECT_TRUE(made == 3 || made == 4);
    // The set holds a spot once, so two traps on one spot would make it smaller than the number
    // spawned.
    EXPECT_EQ(static_cast<int>(used.size()), made);
    for (int i : used) EXPECT_EQ(i % 3, 0);
    MainSceneMgr::MyDestroyObject.Raise();  // traps leave with the map clear
    EXPECT_EQ(director._Pool->SpawnedCount(), 0);
  }
  // Two usable spots only: both, and a log line.
  while (spots.ChildCount() > 4) engine::Destroy(&spots.GetChild(spots.ChildCount() - 1)->GetGameObject());
  // Four spots are left, 0 to 3, and of these only 0 and 3 are multiples of three.
  director.MakeGashiGimmick();
  EXPECT_EQ(director._Pool->SpawnedCount(), 2);
  EXPECT_TRUE(Logs().Contains("Gashi spots"));
}

TEST_F(Director, HoldAllHeroSkipsTheDestroyed) {
  Enter(Adventure("Stage_1_2_1"));
  std::vector<Hero*> heroes;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& root = UnitParts::Build("Hero", UnitPartsData{}, "Hero");
    Hero& hero = root.AddComponent<Hero>();
    Mgr()._HeroList.emplace_back(&root.GetTransform());
    heroes.push_back(&hero);
  }
  // The entry stays in _HeroList and now refers to a destroyed object. The heroes before and after
  // it are checked, so the walk must go on past the gap.
  engine::Destroy(&heroes[1]->GetGameObject());
  MyUtil::HoldAllHero();
  EXPECT_FALSE(heroes[0]->GetGo());
  EXPECT_FALSE(heroes[2]->GetGo());
}

}  // namespace
}  // namespace qv
