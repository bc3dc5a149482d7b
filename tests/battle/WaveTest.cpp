/*
 * Plays whole maps from entry to exit: spawning waves, clearing the map, opening and closing the
 * doors, and moving on to the next map or floor. Enter loads a map from a StageData request,
 * KillAll empties the monster list and triggers the wave check, and further frames let the next
 * wave appear or the clear sequence run. Two KillAll calls with frames between them therefore
 * clear a two-wave map. Portals and DeliveryWave build on Waves; the first adds walking onto
 * doors, the second edits shared table rows and puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/MonsterMaker.h"
#include "battle/Player.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

TEST(MonsterMakerDraw, DistinctIndicesCappedAtThePointCount) {
  struct Case {
    int count, total, expected;
  };
  // Asking for more than there is gives every index once: 13 of 12 yields 12. Zero points yield an
  // empty list.
  for (const Case c : {Case{0, 12, 0}, Case{4, 12, 4}, Case{12, 12, 12}, Case{13, 12, 12},
                       Case{200, 200, 200}, Case{3, 0, 0}}) {
    // The draw is random, so each case is repeated; a duplicate might not show in a single round.
    for (int round = 0; round < 20; ++round) {
      const std::vector<std::int32_t> drawn = MonsterMaker::DrawDistinct(c.count, c.total, "test");
      ASSERT_EQ(static_cast<int>(drawn.size()), c.expected) << c.count << " of " << c.total;
      const std::set<std::int32_t> unique(drawn.begin(), drawn.end());
      EXPECT_EQ(unique.size(), drawn.size());
      for (const std::int32_t i : drawn) EXPECT_TRUE(i >= 0 && i < c.total);
    }
  }
}

TEST(MonsterMakerDraw, EveryPointIsDrawnFirstAlike) {
  // A fixed seed makes the counts repeatable. Each of the 4 points should come first about 4000 /
  // 4 = 1000 times, with a usual spread near 27, so 150 leaves ample room.
  engine::Random::InitState(7);
  std::vector<int> first(4, 0);
  for (int i = 0; i < 4000; ++i)
    ++first[static_cast<std::size_t>(MonsterMaker::DrawDistinct(2, 4, "test")[0])];
  for (const int n : first) EXPECT_NEAR(n, 1000, 150);
}

class Waves : public DirectorTest {
 protected:
  void TearDown() override {
    // Both values are static and would reach the next test: the code would replace its wave, the
    // time scale would change its waits.
    CustomData::_MobDBCode.clear();
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
  }
  // The stage without its first-visit cut.
  static std::shared_ptr<StageData> Stage1() {
    auto request = Adventure("Stage_1_1_1");
    request->_EventCode.clear();
    return request;
  }
  static int Alive() {
    // The list may still hold references to destroyed monsters; these read as false and are not
    // counted.
    return static_cast<int>(std::count_if(Mgr()._MonsterList.begin(), Mgr()._MonsterList.end(),
                                          [](const auto& m) { return static_cast<bool>(m); }));
  }
  // Each monster leaves as a dying one does: out of the list, then the wave check.
  static void KillAll() {
    // The check after the last monster starts the next wave or the clear. The new wave arrives in
    // a later frame; if it came at once, this loop would kill it too.
    while (!Mgr()._MonsterList.empty()) {
      engine::Transform* mob = Mgr()._MonsterList.back().Get();
      Mgr()._MonsterList.pop_back();
      if (mob) engine::Destroy(&mob->GetGameObject());
      Mgr().CheckNextWave();
    }
  }
  static bool On(engine::Transform* door, const char* part) {
    // A missing door counts as off, so a false result does not prove that the door exists.
    return door && door->Find(part)->GetGameObject().ActiveSelf();
  }
  static int LogCount(const char* key) {
    // Looks for the text of the key and not for fixed words, so the count holds in any language.
    const std::string text = MyUtil::GetLocalizeTextWithKey(key);
    const auto& lines = MainUIMgr::Singleton->LogLines();
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(Waves, TwoWavesThenTheClearOpensOnlyTheExit) {
  Enter(Stage1());
  engine::GameObject& pause = engine::GameObject::Create("PauseUI");
  // A plain object stands in for the pause panel, so the test can see the clear hide it.
  MainUIMgr::Singleton->_PauseUI = &pause;
  RunFrames(2);
  EXPECT_EQ(Alive(), 4);
  for (const auto& mob : Mgr()._MonsterList)
    EXPECT_EQ(mob->GetTransform().Parent()->GetGameObject().Name(), "MobList");

  // First wave gone: the counter goes to 2 and a new group comes, but the map is not yet clear.
  KillAll();
  RunFrames(2);
  EXPECT_EQ(Mgr()._Wave, 2);
  EXPECT_EQ(LogCount("Log_Text_03"), 1);
  EXPECT_EQ(Alive(), 4);
  EXPECT_FALSE(Mgr()._MapClear);

  KillAll();
  EXPECT_EQ(LogCount("Log_Text_01"), 1);
  EXPECT_TRUE(Mgr()._MapClear);
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_TRUE(Mgr().GetMyCharPlayer()->_Freeze);
  // The clear runs as a timed sequence: the exit lights up within 3 seconds, and the player is
  // released by 4.3.
  RunSeconds(3.0);
  EXPECT_TRUE(On(Mgr()._FinishPotal.Get(), "On"));
  EXPECT_EQ(LogCount("Log_Text_02"), 1);
  RunSeconds(1.3);
  EXPECT_FALSE(Mgr().GetMyCharPlayer()->_Freeze);
  EXPECT_FALSE(Mgr().GetMyCharPlayer()->_AtkStop);
  EXPECT_TRUE(On(Mgr()._FinishPotal.Get(), "On"));
  EXPECT_FALSE(On(Mgr()._FinishPotal.Get(), "Lock"));
  EXPECT_FALSE(On(Mgr()._StartPotal.Get(), "On"));
  EXPECT_TRUE(On(Mgr()._StartPotal.Get(), "Off"));
  EXPECT_TRUE(On(Mgr()._StartPotal.Get(), "Lock"));
  // The camera must be back on the player once the sequence is over.
  auto* cam = engine::GameObject::Find("PlayerCam")->GetComponent<engine::FollowCamera>();
  EXPECT_TRUE(cam->IsFollowing());
  // Monsters gone with the clear bring no second clear.
  Mgr().CheckNextWave();
  EXPECT_EQ(LogCount("Log_Text_01"), 1);
}

TEST_F(Waves, TheExitTakenTwiceAdvancesOnce) {
  struct Case {
    StageMode mode;
    int index, floor;
  };
  // An adventure moves on by map index, from 0 to 1, a dungeon by floor, from 3 to 4; the other
  // number must stay as it was.
  for (const Case c : {Case{StageMode::Adventure, 1, 0}, Case{StageMode::Dungeon, 0, 4}}) {
    std::shared_ptr<StageData> request;
    if (c.mode == StageMode::Adventure) {
      request = Stage1();
    } else {
      request = std::make_shared<StageData>();
      request->_StageMode = StageMode::Dungeon;
      request->_StageCodeList = {"Dungeon_01"};
      request->_Floor = 3;
    }
    Enter(request);
    // A dungeon has no next map code even though it goes on, since its next step is a floor.
    EXPECT_EQ(Mgr().GetNextMapCode(), c.mode == StageMode::Adventure ? "Stage_1_1_2" : "");
    Mgr().StartRoutine("GotoNextMap", Mgr().GotoNextMap());
    // Started twice, as when the player touches the exit again during the change; index and floor
    // may still rise by only one.
    Mgr().StartRoutine("GotoNextMap", Mgr().GotoNextMap());
    RunSeconds(1.6);
    EXPECT_EQ(Active(), "NextMap");
    EXPECT_EQ(MainSceneMgr::_StageData->_CurrentIndex, c.index);
    EXPECT_EQ(MainSceneMgr::_StageData->_Floor, c.floor);
  }
}

TEST_F(Waves, LastMapHasNoNextCode) {
  auto request = Stage1();
  request->_CurrentIndex = static_cast<int>(request->_StageCodeList.size()) - 1;
  Enter(request);
  EXPECT_EQ(Mgr().GetNextMapCode(), "");
}

TEST_F(Waves, BossMapMarksItsLastMonsterAndHoldsTheParty) {
  auto request = Stage1();
  request->_CurrentIndex = 2;  // Stage_1_1_3: two monsters and the boss
  Enter(request);
  RunFrames(2);
  ASSERT_EQ(Alive(), 3);
  engine::Transform* boss = Mgr()._BossChar.Get();
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->GetGameObject().Name(), "Orc_Boss_0101_BOSS");
  EXPECT_FLOAT_EQ(boss->LocalScale().x, 1.5f);
  EXPECT_EQ(boss->GetGameObject().GetComponent<Monster>()->_Type, MyCharType::Boss);
  EXPECT_EQ(LogCount("Log_Text_04"), 1);
  // The party is still held after 2.5 seconds and free by 3.2, so the boss introduction ends in
  // between.
  RunSeconds(2.5);
  EXPECT_TRUE(Mgr().GetMyCharPlayer()->_Freeze);
  RunSeconds(0.7);
  EXPECT_FALSE(Mgr().GetMyCharPlayer()->_Freeze);
}

TEST_F(Waves, DungeonFloorLevelsAndItsBoss) {
  const int interval = MyUtil::GetConfigDB()->_BossDungeonFloor;
  // The interval is a divisor below, so zero has to stop the test here.
  ASSERT_GT(interval, 0);
  struct Case {
    int floor;
    bool boss;
  };
  for (const Case c : {Case{interval * 2, true}, Case{interval * 2 + 1, false}}) {
    auto request = std::make_shared<StageData>();
    request->_StageMode = StageMode::Dungeon;
    request->_StageCodeList = {"Dungeon_01"};
    request->_Floor = c.floor;
    Enter(request);
    RunFrames(2);
    // Whole division gives the base level. With an interval of 5, floors 10 and 11 both give q =
    // 2: ordinary monsters are level 3, and the boss on floor 10 is level 4.
    const int q = c.floor / interval;
    ASSERT_GE(Alive(), 3);
    for (std::size_t i = 0; i < Mgr()._MonsterList.size(); ++i) {
      Monster& m = *Mgr()._MonsterList[i]->GetGameObject().GetComponent<Monster>();
      const bool last = i + 1 == Mgr()._MonsterList.size();
      EXPECT_EQ(m._CharData->_Level, c.boss && last ? q + 2 : q + 1);
      EXPECT_EQ(Mgr()._BossChar.Get() == &m.GetTransform(), c.boss && last);
      if (c.boss && last) {
        EXPECT_EQ(m.GetGameObject().Name(), "BOSS");
        const int hp = MyUtil::GetMonsterBattleStats(*m._MonsterDb, q + 2).hp;
        // The boss has two and a half times the table health for its level, with the fraction cut
        // off; its maximum is raised along with it.
        EXPECT_EQ(m._CharData->_HP, static_cast<int>(hp * 2.5));
        EXPECT_EQ(m._CharData->_PassiveData._MaxHP, m._CharData->_HP);
      }
    }
  }
}

TEST_F(Waves, NewMonstersAreBookedOnceAndTheDeveloperCodeSpawnsOne) {
  // Emptied so that both kinds count as new. Three slimes make one book entry and one log line,
  // not three.
  Record()._MonsterBookList.clear();
  Enter(Stage1());  // three of Slime_0101 and a Bat_0101
  RunFrames(2);
  EXPECT_EQ(Record()._MonsterBookList.size(), 2u);
  int found = 0;
  for (const std::string& line : MainUIMgr::Singleton->LogLines())
    found += line.find(MyUtil::GetLocalizeTextWithKey(
                 "FindMob_01", MyUtil::GetLocalizeTextWithKey("Monster/Slime_01"))) != std::string::npos
                 ? 1
                 : 0;
  EXPECT_EQ(found, 1);

  // Set between the waves, so it takes effect when the next wave is made: one monster of this code
  // at level 1 in place of the stage's list.
  CustomData::_MobDBCode = "Bat_0101";
  KillAll();
  RunFrames(2);
  ASSERT_EQ(Alive(), 1);
  Monster& only = *Mgr()._MonsterList.front()->GetGameObject().GetComponent<Monster>();
  EXPECT_EQ(only._MobCode, "Bat_0101");
  EXPECT_EQ(only._CharData->_Level, 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class Portals : public Waves {
 protected:
  static void WalkTo(engine::Transform* target) {
    engine::Transform& me = Mgr().GetMyCharPlayer()->GetTransform();
    // Jumps to the door's spot at ground height. The door notices the player only as frames run,
    // so callers run a few afterwards.
    const engine::Vector3 at = target->Position();
    me.SetPosition({at.x, 0.0f, at.z});
  }
};

TEST_F(Portals, DoorsCloseAfterSevenSecondsUnlessTheMapIsCleared) {
  struct Case {
    double clearAt;  // < 0: never
    bool openAtTheEnd;
  };
  for (const Case c : {Case{-1.0, false}, Case{5.0, true}}) {
    Enter(Stage1());
    RunFrames(2);
    EXPECT_FALSE(On(Mgr()._FinishPotal.Get(), "Lock"));
    if (c.clearAt >= 0) {
      RunSeconds(c.clearAt);
      KillAll();
      RunFrames(2);
      KillAll();
    }
    // Both cases reach about 10 seconds in total, past the seven-second closing. A clear at 5
    // seconds comes first and keeps the exit open, while the start is locked either way.
    RunSeconds(10.0 - std::max(c.clearAt, 0.0));
    EXPECT_EQ(On(Mgr()._FinishPotal.Get(), "On"), c.openAtTheEnd);
    EXPECT_EQ(On(Mgr()._FinishPotal.Get(), "Lock"), !c.openAtTheEnd);
    EXPECT_TRUE(On(Mgr()._StartPotal.Get(), "Lock"));
  }
}

TEST_F(Portals, LeavingTheStartEarlyClosesTheDoors) {
  Enter(Stage1());
  RunFrames(2);
  WalkTo(Mgr()._StartPotal.Get());
  // The door must register the entry before the player leaves, or there would be no leaving to
  // react to.
  RunFrames(3);
  engine::Transform& me = Mgr().GetMyCharPlayer()->GetTransform();
  me.SetPosition({0.0f, 0.0f, 0.0f});
  RunFrames(3);
  EXPECT_TRUE(On(Mgr()._FinishPotal.Get(), "Lock"));
  EXPECT_TRUE(On(Mgr()._StartPotal.Get(), "Lock"));
}

TEST_F(Portals, TheOpenedExitLeadsToTheNextMapOnce) {
  Enter(Stage1());
  RunFrames(2);
  WalkTo(Mgr()._FinishPotal.Get());
  RunFrames(3);
  EXPECT_FALSE(Mgr()._UsingPotal);  // closed before the clear
  // Steps off the exit before the clear, so that the later walk is a new entry.
  Mgr().GetMyCharPlayer()->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  RunFrames(2);
  KillAll();
  RunFrames(2);
  KillAll();
  RunSeconds(4.5);
  EXPECT_TRUE(On(Mgr()._FinishPotal.Get(), "On"));
  WalkTo(Mgr()._FinishPotal.Get());
  RunFrames(3);
  EXPECT_TRUE(Mgr()._UsingPotal);
  RunSeconds(1.6);
  EXPECT_EQ(Active(), "NextMap");
  EXPECT_EQ(MainSceneMgr::_StageData->_CurrentIndex, 1);
}

TEST_F(Portals, TheLastMapClearedByWavesOpensNoExit) {
  auto request = Stage1();
  // With a single code in the list, index 0 is already the last map: the clear still counts, but
  // the exit stays dark.
  request->_StageCodeList = {"Stage_1_1_1"};
  Enter(request);
  RunFrames(2);
  KillAll();
  RunFrames(2);
  KillAll();
  RunSeconds(4.5);
  EXPECT_TRUE(Mgr()._MapClear);
  EXPECT_FALSE(On(Mgr()._FinishPotal.Get(), "On"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class DeliveryWave : public Waves {
 protected:
  void SetUp() override {
    Waves::SetUp();
    // The tables hand out constant rows shared by the whole program. They are edited in place, so
    // copies are taken before the first change.
    stage_ = const_cast<Stage_DbRow*>(TableRegistry::_Stage_DB->GetRow("Stage_1_1_3"));
    delivery_ = const_cast<Delivery_DbRow*>(TableRegistry::_Delivery_DB->GetRow("Delivery_Lv_1"));
    savedStage_ = *stage_;
    savedDelivery_ = *delivery_;
    stage_->_Mob_Lv = 5;
    stage_->_Wave1_Mob_List = {"Slime_0101", "Bat_0101", "Orc_Boss_0101"};
    delivery_->_Inc_Level = 1;
    delivery_->_Add_UserLv = 0.1f;
    delivery_->_IncMonsterCount = 3;
  }
  void TearDown() override {
    *stage_ = savedStage_;
    *delivery_ = savedDelivery_;
    Waves::TearDown();
  }
  Stage_DbRow* stage_ = nullptr;
  Delivery_DbRow* delivery_ = nullptr;
  Stage_DbRow savedStage_;
  Delivery_DbRow savedDelivery_;
};

TEST_F(DeliveryWave, EnlargedCopyKeepsTheBossLastAndLevelsByTheHero) {
  struct Case {
    int heroLevel, mobLevel;
  };
  // The levels fit 5 + 1 + hero level x 0.1, with halves rounded to the even number: 25 gives 2.5,
  // then 2, so 8; 35 gives 3.5, then 4, so 10. Rounding halves up would give 9 for the first.
  for (const Case c : {Case{25, 8}, Case{35, 10}}) {
    hero_->_Level = c.heroLevel;
    auto request = Stage1();
    request->_StageMode = StageMode::Delivery;
    // Index 2 is Stage_1_1_3, the row edited in SetUp.
    request->_CurrentIndex = 2;
    request->_DeliveryData = std::make_shared<DeliveryData>();
    request->_DeliveryData->_Level = 1;
    Enter(request);
    RunFrames(2);
    std::vector<std::string> codes;
    for (const auto& mob : Mgr()._MonsterList) {
      Monster& m = *mob->GetGameObject().GetComponent<Monster>();
      codes.push_back(m._MobCode);
      EXPECT_EQ(m._CharData->_Level, c.mobLevel) << c.heroLevel;
    }
    // The ordinary codes repeat in their order and the boss moves behind them, as the last monster
    // is the one taken for the boss.
    EXPECT_EQ(codes, (std::vector<std::string>{"Slime_0101", "Bat_0101", "Slime_0101", "Bat_0101",
                                               "Orc_Boss_0101"}));
    // The row must keep its three codes; if the wave were enlarged in place, the second case would
    // start from a longer list.
    EXPECT_EQ(stage_->_Wave1_Mob_List.size(), 3u);
    EXPECT_EQ(Mgr()._BossChar.Get(), Mgr()._MonsterList.back().Get());
    // No introduction in a delivery: the party is not held.
    EXPECT_FALSE(Mgr().GetMyCharPlayer()->_Freeze);
  }
}

}  // namespace
}  // namespace qv
