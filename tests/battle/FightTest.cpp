/*
 * Runs fights on a loaded stage map frame by frame and checks swing timing, damage, monster stats,
 * kills and what follows a character's death. Each test starts from an adventure map cleared of
 * its own wave, then changes the shared hero record or a table row, places the monsters it needs
 * and steps time forward. A swing is recognised by a change of the unit's _UnitID, so the timing
 * tests count frames between such changes. Delays are bracketed by one check shortly before the
 * expected moment and one shortly after. Stats and rows must be changed before the unit that uses
 * them is set up.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "battle/Char_Info.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/ShakeCamera.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "meta/MyQuestData.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class Fight : public DirectorTest {
 protected:
  // GameOver is registered as an empty scene so that a death has somewhere to go. The wave gets
  // one frame to appear, is destroyed and struck from the director's list, and another frame
  // passes before the test body begins. Tests that expect an empty list after a single kill depend
  // on this.
  void SetUp() override {
    DirectorTest::SetUp();
    engine::SceneManager::Register("GameOver", [](engine::Scene&) {});
    Enter(Adventure("Stage_1_2_1"));
    // The map's own wave leaves: each fight places the monsters it needs.
    RunFrames(1);
    for (const auto& mob : Mgr()._MonsterList)
      if (mob) engine::Destroy(&mob->GetGameObject());
    Mgr()._MonsterList.clear();
    RunFrames(1);
  }
  // Looked up again on each call, so after the director swaps characters this gives the
  // replacement, while a reference taken earlier still means the old one.
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  // A monster of the table placed on the director's map as the spawner does.
  static Monster& Place(const std::string& mobCode, int level, engine::Vector3 at) {
    // The table row supplies the model name, and SetMobCode then gives the new object its stats
    // for the level. Joining _MonsterList is the last step, and it is that entry which a kill must
    // take away again.
    const std::string prefab = TableRegistry::_Monster_DB->GetRow(mobCode)->_PrefabName;
    engine::GameObject* object = engine::Instantiate("Mob/" + prefab, at);
    Monster& monster = *object->GetComponent<Monster>();
    monster.SetMobCode(level, mobCode, MyCharType::Monster);
    monster.ShowInfoUI("Monster");
    Mgr()._MonsterList.emplace_back(&object->GetTransform());
    return monster;
  }
  static std::string FirstMob() { return std::string(TableRegistry::_Monster_DB->rowNames.front()); }
  // Frames between the first two swings (new swing ids).
  int SwingGap(Unit& unit, int limit = 400) {
    std::vector<int> swings;
    std::int32_t last = unit._UnitID;
    for (int frame = 0; frame < limit && swings.size() < 3; ++frame) {
      RunFrames(1);
      if (unit._UnitID != last) {
        swings.push_back(frame);
        last = unit._UnitID;
      }
    }
    // The gap is measured between the second and third id change. The first change is left out
    // because its wait depends on where in the cooldown the counting began. Fewer than three
    // changes within the limit give -1, which matches no expected frame count.
    return swings.size() < 3 ? -1 : swings[2] - swings[1];
  }
};

TEST_F(Fight, SwingsOnTheCoolDownRoundedToFrames) {
  struct Case {
    float speed;
    int frames;
  };
  // 1 / (speed x 1.15) s, rounded up to 1/60 s frames; the speed never goes below 0.5.
  for (Case c : {Case{1.0f, 53}, Case{0.2f, 105}}) {
    hero_->_PassiveData._ATKSpeed = c.speed;
    // The data is handed over again after the speed is written, so that the unit is set up with
    // the new value.
    Me().SetCharDataWithCharType(hero_, MyCharType::Player);
    Me()._CustomMove = false;
    EXPECT_EQ(SwingGap(Me()), c.frames) << c.speed;
  }
}

TEST_F(Fight, HandSteeringSwingsOnlyByTheButtonAndSafeModeClosesTheHitBox) {
  Me()._CustomMove = true;
  const std::int32_t id = Me()._UnitID;
  // Two seconds are 120 frames, longer than even the slowest interval of 105 frames, so a unit
  // that swung by itself would have changed its id by now.
  RunSeconds(2);
  EXPECT_EQ(Me()._UnitID, id);
  Me().StartAttack();
  EXPECT_NE(Me()._UnitID, id);
  Me()._CustomMove = false;
  Me()._SafeMode = true;
  RunSeconds(0.2);  // the swing already under way closes its box
  // The box is checked after each single frame, because a swing could open and close it between
  // two checks placed further apart.
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    EXPECT_FALSE(Me()._HitObj->GetGameObject().ActiveSelf());
  }
}

TEST_F(Fight, ABareHandCarriesTheDefaultWeaponWithoutSwingEffect) {
  EXPECT_FALSE(Me()._EquipWeapon);
  ASSERT_EQ(Me()._WeaponObj->GetTransform().ChildCount(), 1);
  EXPECT_EQ(Me()._WeaponObj->GetTransform().GetChild(0)->GetGameObject().Name(), "weapon_000000(Clone)");
  Me()._CustomMove = false;
  RunSeconds(1);
  // Swing effects are drawn from the pool, so a count of zero after a second of fighting without
  // the player's hand means none was spawned.
  EXPECT_EQ(Mgr()._Pool->SpawnedCount(), 0);
}

TEST_F(Fight, PotionHealsTheRoundedValueUpToTheMaximum) {
  std::string potion;
  // Rows and rowNames run in parallel, so the index of the first HpPotion row also gives its code.
  // The loop ends as soon as a code is found.
  for (std::size_t i = 0; i < TableRegistry::_Item_DB->Rows.size() && potion.empty(); ++i)
    if (TableRegistry::_Item_DB->Rows[i]._Type == "HpPotion")
      potion = std::string(TableRegistry::_Item_DB->rowNames[i]);
  ASSERT_FALSE(potion.empty());
  const int heal = SimpleScript::ConvertInt(TableRegistry::_Item_DB->GetRow(potion)->_Etc_Value);
  const int max = MyUtil::GetMaxHP(*hero_);
  // Starting from 1 leaves room for the heal to show. With a heal of 50 and a maximum of 100, for
  // example, the first potion gives 51 and the second stops at 100 instead of 101.
  hero_->_HP = 1;
  Me().UseHpPotion(potion);
  EXPECT_EQ(hero_->_HP, std::min(1 + heal, max));
  Me().UseHpPotion(potion);
  Me().UseHpPotion(potion);
  Me().UseHpPotion(potion);
  EXPECT_LE(hero_->_HP, max);
}

TEST_F(Fight, AJumpEndsASkillOnceAndNeverFreesAHold) {
  // A copy by value, so it keeps the stats from before the skill while the hero's own record is
  // altered below.
  const Passive before = hero_->_PassiveData;
  Me().UseSkill(std::string("Item_000050"));
  Me()._SkillOn = true;
  hero_->_PassiveData._ATK += 500;  // what a skill may do to the stats
  Me().Jump();
  // Jumping stops the running skill, and that puts back the stats kept when the skill began, so
  // the 500 added meanwhile are gone.
  EXPECT_EQ(hero_->_PassiveData._ATK, before._ATK);
  EXPECT_FALSE(Me()._SkillOn);
  EXPECT_TRUE(Me()._AtkStop);
  // The body collider is sunk far below the map for the length of the jump and comes back to 0 on
  // landing, about a second later, together with the end of the attack stop.
  EXPECT_FLOAT_EQ(Me()._Collider->LocalPosition().y, -500.0f);
  // A second stop changes nothing: the kept copy went back once.
  hero_->_PassiveData._ATK += 7;
  Me().StopSkill();
  EXPECT_EQ(hero_->_PassiveData._ATK, before._ATK + 7);
  RunSeconds(1.05);
  EXPECT_FLOAT_EQ(Me()._Collider->LocalPosition().y, 0.0f);
  EXPECT_FALSE(Me()._AtkStop);

  // The hold comes before the jump, so the attack stop belongs to the hold as well. Landing must
  // leave it in place, or a jump would become a way out of being held.
  Me().Hold();
  Me().Jump();
  RunSeconds(1.05);
  EXPECT_TRUE(Me()._AtkStop);
  EXPECT_FALSE(Me().GetGo());
}

TEST_F(Fight, OwnCharacterHitFlashesTheScreenAndShakesTheCamera) {
  ShakeCamera& shaker = *ShakeCamera::_myShakeCam;
  // Enough health that one point of damage is a plain hit and does not start the death sequence.
  hero_->_HP = 1000;
  Me().SetDamage(AttackerData{false, 1, nullptr, {}, false});
  EXPECT_TRUE(MainUIMgr::Singleton->_DamageUI->ActiveSelf());
  RunFrames(1);
  EXPECT_TRUE(shaker.Shaking);
  EXPECT_FLOAT_EQ(shaker.shakePower, 20.0f);
  RunSeconds(1);
  // The shake has to be over and the flash is switched off by hand, otherwise leftovers of the
  // first hit would be taken for effects of the opponent's hit below.
  ASSERT_FALSE(shaker.Shaking);
  MainUIMgr::Singleton->_DamageUI->SetActive(false);

  // A league opponent: neither.
  engine::GameObject* other =
      engine::Instantiate("Character/MyChar/Char_02_0", Me().GetTransform().Position());
  Player& opponent = *other->GetComponent<Player>();
  auto data = std::make_shared<CharData>();
  data->_HP = data->_PassiveData._MaxHP = 100;
  opponent.SetCharDataWithCharType(data, MyCharType::FreeForAll);
  RunFrames(1);
  opponent.SetDamage(AttackerData{false, 1, nullptr, {}, false});
  RunFrames(1);
  EXPECT_FALSE(MainUIMgr::Singleton->_DamageUI->ActiveSelf());
  EXPECT_FALSE(shaker.Shaking);
}

TEST_F(Fight, MonsterStatsFromTheTableByLevel) {
  const std::string mob = FirstMob();
  auto& row = const_cast<Monster_DbRow&>(*TableRegistry::_Monster_DB->GetRow(mob));
  // The row is shared table data, so it is copied before the changes and written back on the last
  // line.
  const Monster_DbRow saved = row;
  row._Inc_Stat = {4, 2, 15};
  Monster& first = Place(mob, 1, {3, 0, 3});
  EXPECT_EQ(first._CharData->_PassiveData._ATK, row._ATK);
  EXPECT_EQ(first._CharData->_PassiveData._DEF, row._DEF);
  EXPECT_EQ(first._CharData->_HP, row._HP);
  // Growth is the increment times the levels above the first. At level 20 that is 19 steps: 4 x 19
  // = 76 attack, 2 x 19 = 38 defence and 15 x 19 = 285 health. At level 1 nothing is added.
  Monster& grown = Place(mob, 20, {3, 0, 3});
  EXPECT_EQ(grown._CharData->_PassiveData._ATK, row._ATK + 76);
  EXPECT_EQ(grown._CharData->_PassiveData._DEF, row._DEF + 38);
  EXPECT_EQ(grown._CharData->_PassiveData._MaxHP, row._HP + 285);
  // With two increments instead of three, no growth is applied at all, not even for the two stats
  // that have one.
  row._Inc_Stat = {4, 2};
  Monster& flat = Place(mob, 20, {3, 0, 3});
  EXPECT_EQ(flat._CharData->_PassiveData._ATK, row._ATK);
  // A move speed of 0 switches the AI child off, yet the monster still swings, as the new id after
  // three seconds shows.
  row._MoveSpeed = 0;
  row._Skill_Prefabs.clear();
  Monster& still = Place(mob, 1, {3, 0, 3});
  EXPECT_FALSE(still.GetTransform().Find("AI")->GetGameObject().ActiveSelf());
  const std::int32_t id = still._UnitID;
  RunSeconds(3);
  EXPECT_NE(still._UnitID, id);
  row = saved;
}

TEST_F(Fight, BurstsOfTwoThenAPause) {
  const std::string mob = FirstMob();
  auto& row = const_cast<Monster_DbRow&>(*TableRegistry::_Monster_DB->GetRow(mob));
  const Monster_DbRow saved = row;
  // Two swings make a burst and three seconds are the pause after it. The gaps between swings
  // therefore run short, long, short, and four swings are enough to see the pattern.
  row._ATKTiming = {2, 3};
  row._ATKSpeed = 2;
  row._Skill_Prefabs.clear();
  Monster& monster = Place(mob, 1, {6, 0, 6});
  std::vector<float> swings;
  std::int32_t last = monster._UnitID;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    RunFrames(1);
    if (monster._UnitID != last) {
      swings.push_back(static_cast<float>(frame) / 60.0f);
      last = monster._UnitID;
    }
  }
  ASSERT_GE(swings.size(), 4u);
  EXPECT_LT(swings[1] - swings[0], 1.0f);
  EXPECT_GT(swings[2] - swings[1], 3.0f);
  EXPECT_LT(swings[3] - swings[2], 1.0f);
  row = saved;
}

TEST_F(Fight, AKilledMonsterLeavesTheListAndGoesAQuarterSecondLater) {
  Monster& monster = Place(FirstMob(), 1, {4, 0, 4});
  MyQuestData& quest = Record()._MyQuestData;
  quest._QuestCode = MyQuestCode::Kill_Monster_01;
  quest._DetailCode = monster._MonsterDb->_PrefabName;
  quest._Goal = 5;
  quest._CurrentValue = 0;
  quest._CompleteQuestCount = 0;
  // The reference turns false once the object is gone, so it can still be tested after the monster
  // itself may no longer be touched.
  engine::Ref<engine::GameObject> object = &monster.GetGameObject();
  AttackerData hit;
  hit.Damage = 100000;
  hit.AtkerUnit = &Me();
  monster.SetDamage(hit);
  EXPECT_TRUE(Mgr()._MonsterList.empty());
  EXPECT_EQ(Mgr()._UserCombo, 1);
  EXPECT_EQ(quest._CurrentValue, 1);
  // The kill form wants the model name exactly.
  quest._DetailCode[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(quest._DetailCode[0])));
  // The dead monster's row can still be read here because no frame has run since the hit. Lowering
  // the first letter of the wanted name is enough to make the check fail.
  EXPECT_FALSE(MyUtil::CheckQuestCode(MyQuestCode::Kill_Monster_01, monster._MonsterDb->_PrefabName));
  RunSeconds(0.2);
  EXPECT_TRUE(object);
  RunSeconds(0.1);
  EXPECT_FALSE(object);

  Monster& other = Place(FirstMob(), 1, {4, 0, 4});
  engine::Ref<engine::GameObject> second = &other.GetGameObject();
  RunFrames(1);
  // Raising the event removes a monster that took no damage, within the same 0.3 s.
  MainSceneMgr::MyDestroyObject.Raise();
  RunSeconds(0.3);
  EXPECT_FALSE(second);
}

TEST_F(Fight, TheBossNeverDespawnsAndABossNameKeepsItsFacing) {
  Monster& boss = Place(FirstMob(), 1, {4, 0, 4});
  boss.GetGameObject().SetName("Orc_Boss_01");
  boss.SetBodyAngle({0, 45, 0});
  // Two separate marks are at work: being the director's _BossChar keeps the unit from the destroy
  // event, and the name set above keeps it from turning when hit.
  Mgr()._BossChar = &boss.GetTransform();
  RunFrames(1);
  MainSceneMgr::MyDestroyObject.Raise();
  RunFrames(1);
  EXPECT_FALSE(boss._IsDie);
  AttackerData hit;
  hit.Damage = 1;
  hit.AtkerUnit = &Me();
  // Seen from (4, 0, 4) this attacker stands at a yaw of about 254 degrees, far from 45, so a turn
  // towards it could not go unnoticed.
  hit.AtkerPosition = {-10, 0, 0};
  boss._CharData->_HP = 50;
  boss.SetDamage(hit);
  EXPECT_NEAR(boss.GetTransform().EulerAngles().y, 45.0f, 0.01f);
}

TEST_F(Fight, ABossModelNamesNoCharacterRowAndLogsNoError) {
  std::string bossCode;
  for (const auto& code : TableRegistry::_Monster_DB->rowNames)
    if (TableRegistry::_Monster_DB->GetRow(code)->_PrefabName.find("_Boss_") != std::string::npos) {
      bossCode = std::string(code);
      break;
    }
  ASSERT_FALSE(bossCode.empty());
  // The capture starts before the boss is placed, so that messages logged while it is being set up
  // are caught too.
  engine::LogCapture capture;
  Place(bossCode, 1, {4, 0, 4});
  RunFrames(2);
  EXPECT_FALSE(capture.Contains("is not a member of the rowIds enumeration."));
}

TEST_F(Fight, OwnCharacterFightsPlacedMonstersToABossClear) {
  const std::string mob = FirstMob();
  Place(mob, 1, Me().GetTransform().Position() + engine::Vector3{1.0f, 0, 0});
  Monster& boss = Place(mob, 1, Me().GetTransform().Position() + engine::Vector3{-1.0f, 0, 0});
  Mgr()._BossChar = &boss.GetTransform();
  // One hit is meant to kill and the hero is meant to outlast the fight, so the wait below depends
  // on auto-play reaching both monsters and not on the balance of the stats.
  hero_->_PassiveData._ATK = 100000;
  hero_->_HP = hero_->_PassiveData._MaxHP = 1000000;
  MainUIMgr::Singleton->SetAutoPlayMode(true);
  ASSERT_TRUE(RunFramesUntil([] { return Mgr()._BossClear; }, std::chrono::milliseconds(20000)));
  EXPECT_TRUE(Mgr()._MapClear);
  EXPECT_TRUE(boss._IsDie);
}

TEST_F(Fight, AdventureDeathShowsTheSequenceOnceAndEndsInGameOver) {
  Record()._AchievementList.clear();
  AttackerData hit;
  hit.Damage = hero_->_HP;
  Me().SetDamage(hit);
  EXPECT_TRUE(Mgr()._GameOver);
  EXPECT_TRUE(Me()._AtkStop);
  engine::GameObject* master = engine::GameObject::Find("Master_01(Clone)");
  ASSERT_NE(master, nullptr);
  EXPECT_NEAR(master->GetTransform().Position().x, Me().GetTransform().Position().x + 3.0f, 1e-3f);
  // The second hit and the direct Die come while the sequence is running. The scene is still the
  // battle 3.86 s after the death and GameOver by 4.16 s.
  RunSeconds(0.06);
  Me().SetDamage(hit);
  Me().Die();
  RunSeconds(3.8);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  RunSeconds(0.3);
  EXPECT_EQ(Active(), "GameOver");
}

TEST_F(Fight, TowerDeathBringsTheNextCharacterOrTheLobby) {
  auto second = Owned("Char_02", 1, {"Char_02_0"});
  MyUtil::ReloadCharStat();
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::Dungeon;
  request->_StageCodeList = {"Dungeon_01"};
  request->_Floor = 3;
  Enter(request);
  Player* first = &Me();
  first->SetDamage(AttackerData{false, hero_->_HP, nullptr, {}, false});
  ASSERT_EQ(hero_->_HP, 0);
  const engine::Vector3 spot = first->GetTransform().Position();
  RunSeconds(1.9);
  // The swap falls between 1.9 and 2.1 s after the death. From then on the old pointer is only
  // compared, never followed, because its character may be gone.
  EXPECT_EQ(&Me(), first);
  RunSeconds(0.2);
  EXPECT_NE(&Me(), first);
  EXPECT_EQ(Me()._CharData, second);
  EXPECT_NEAR(Me().GetTransform().Position().x, spot.x, 0.6f);  // it has walked a frame or two since
  EXPECT_EQ(Mgr()._PlayerList.size(), 1u);

  // With nobody left to step in, the second death leads to the lobby instead, between 4.9 and 5.1
  // s later.
  Me().SetDamage(AttackerData{false, second->_HP, nullptr, {}, false});
  RunSeconds(4.9);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  RunSeconds(0.2);
  EXPECT_EQ(Active(), "DungeonLobbyScene");
}

TEST_F(Fight, RaidDeathReplacesItsOwnDateOnly) {
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::Raid;
  MainSceneMgr::_StageData = request;
  // Char_010 begins with Char_01, so a match on the bare prefix would hit the wrong entry. The
  // code has to match up to the comma, and the old entry is replaced, so the count stays at two.
  Record()._RaidData._DieCharCode = {"Char_010,2026-01-01", "Char_01,2026-01-02"};
  Me().Die();
  ASSERT_EQ(Record()._RaidData._DieCharCode.size(), 2u);
  EXPECT_EQ(Record()._RaidData._DieCharCode[0], "Char_010,2026-01-01");
  EXPECT_NE(Record()._RaidData._DieCharCode[1], "Char_01,2026-01-02");
  EXPECT_EQ(Record()._RaidData._DieCharCode[1].rfind("Char_01,", 0), 0u);
}

}  // namespace
}  // namespace qv
