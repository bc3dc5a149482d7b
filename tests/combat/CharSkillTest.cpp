/*
 * Casts the character's three skills in a running battle and checks what a cast changes in shared
 * state, and that all of it is put back however the cast ends. UseSkill leaves the new skill
 * object in _SkillObj, and the tests step frames until that object switches itself off or is
 * stopped. A cast can slow the global time scale, so a stretch of game seconds may take many more
 * frames than its length suggests. The tests also write to the shared item table and to static
 * battle settings, which makes the order of setup and restore matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/CharSkill.h"
#include "combat/CharSkillElement.h"
#include "combat/Hit.h"
#include "combat/UseSkillCharUI.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "stages/StageData.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

constexpr const char* kOneShot = "Item_000050";
constexpr const char* kBurst = "Item_000051";
constexpr const char* kChain = "Item_000052";

class HeroSkill : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // Each test places the monsters it needs.
    EnterEmptyMap();
    // Copied by value, because tests edit the rows in place in the table that every lookup shares.
    for (const char* code : {kOneShot, kBurst, kChain}) saved_.push_back(*Row(code));
  }
  void TearDown() override {
    // Must list the codes in the same order as SetUp, since saved_ is matched by index. Looping to
    // saved_.size() stays in bounds even if SetUp ended before all rows were copied.
    const char* codes[] = {kOneShot, kBurst, kChain};
    for (std::size_t i = 0; i < saved_.size(); ++i) *Row(codes[i]) = saved_[i];
    DirectorTest::TearDown();
  }
  // The table hands out const rows; the cast lets a test change a value that the skill then reads
  // from the same row.
  static Item_DbRow* Row(const char* code) {
    return const_cast<Item_DbRow*>(TableRegistry::_Item_DB->GetRow(code));
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static void SetMode(StageMode mode) { MainSceneMgr::_StageData->_StageMode = mode; }
  // Casts and returns the new skill object's root, before its first frame.
  static CharSkill& Cast(const char* code) {
    Me().UseSkill(std::string(code));
    return *Me()._SkillObj->GetComponent<CharSkill>();
  }
  // Black is the untinted state, so comparing with it tells whether a skill's colour is still on
  // the unit.
  static engine::Color Tint(Unit& unit) { return unit._CharMat.front()->GetColor("_AddColor"); }
  // Game seconds until the skill object is switched off.
  double SecondsUntilOff(CharSkill& skill, double limit = 10.0) {
    double t = 0.0;
    while (skill.GetGameObject().ActiveSelf() && t < limit) {
      RunFrames(1);
      t += engine::Time::deltaTime;
    }
    return t;
  }

  // Chain strikes on the map now.
  static int Strikes() {
    int n = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
      if (!root->IsDestroyed() && root->Name() == "Char_Skill_03_Chain(Clone)") ++n;
    return n;
  }

  std::vector<Item_DbRow> saved_;
};

TEST_F(HeroSkill, BurstMultipliesTheAttackForThreeSeconds) {
  struct Case {
    int incSkillLv;
    int raised;
  };
  Row(kBurst)->_Etc_Value = 1.5f;
  // 7 x 1.5 = 10.5 goes to the even neighbour; three skill levels add 0.6: 7 x 2.1 = 14.7.
  for (Case c : {Case{0, 10}, Case{3, 15}}) {
    // Set anew for each case, so both raises start from 7 and not from what an earlier cast left.
    hero_->_PassiveData._ATK = 7;
    hero_->_PassiveData._IncSkillLv = c.incSkillLv;
    CharSkill& skill = Cast(kBurst);
    // The start effect lasts 0.1 game s at a fifth of the speed: 0.5 s of frames.
    RunSeconds(0.6);
    EXPECT_EQ(hero_->_PassiveData._ATK, c.raised) << c.incSkillLv;
    EXPECT_TRUE(Me()._SkillOn);
    EXPECT_FALSE(Me()._Body->GetGameObject().ActiveSelf());
    // The raise begins about 0.5 s in and lasts 3 s. At 3.4 s it must still hold and at 3.6 s it
    // must be gone, together with the hidden body.
    RunSeconds(2.8);
    EXPECT_EQ(hero_->_PassiveData._ATK, c.raised);
    RunSeconds(0.2);
    EXPECT_EQ(hero_->_PassiveData._ATK, 7);
    EXPECT_TRUE(Me()._Body->GetGameObject().ActiveSelf());
    // The skill object outlasts the raise, so the cast's flags are checked only after it has
    // switched off.
    SecondsUntilOff(skill);
    EXPECT_FALSE(Me()._SkillOn);
    EXPECT_FALSE(Me()._AtkStop);
  }
}

TEST_F(HeroSkill, UnsetSpeedSlowsTheBattleAHundredfold) {
  const float game = engine::Time::timeScale;
  // Slow motion sets in only when the time scale equals the battle's own speed, so this has to
  // hold before the cast.
  ASSERT_EQ(MainSceneMgr::_GameSpeed, game);
  const float move = hero_->_PassiveData._MoveSpeed;
  CharSkill& skill = Cast(kOneShot);
  // Cast returns before the skill's first frame, so the new speed is in place when the start
  // effect reads it.
  skill._Speed = 100.0f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game / 100.0f);
  // The hero's move speed drops to a fifth even here, independent of the factor of 100 on time.
  EXPECT_FLOAT_EQ(hero_->_PassiveData._MoveSpeed, move / 5.0f);
  EXPECT_TRUE(skill._StartEffect->ActiveSelf());
  // 0.005 game seconds of the start effect: about 30 frames of 1/60 s at a hundredth.
  RunFrames(25);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game / 100.0f);
  RunFrames(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game);
  EXPECT_FLOAT_EQ(hero_->_PassiveData._MoveSpeed, move);
  EXPECT_EQ(Tint(Me()), engine::Color::Black());
  SecondsUntilOff(skill);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game);
  EXPECT_FALSE(Me()._SkillOn);
}

// League skips the start effect and raid plays it at normal pace. In both, the skill's speed is
// forced to 1, so time is never slowed.
TEST_F(HeroSkill, LeagueAndRaidLeaveTheTimeScale) {
  const float game = engine::Time::timeScale;
  struct Case {
    StageMode mode;
    bool startEffect;
    double seconds;  // the timeline's game seconds
  };
  // League: 1/12 + 0.1 + 0.25 + 1/6 + the 1 s end effect; raid adds the 0.5 s start effect.
  for (Case c : {Case{StageMode::League, false, 1.6}, Case{StageMode::Raid, true, 2.1}}) {
    SetMode(c.mode);
    CharSkill& skill = Cast(kOneShot);
    bool sawStart = false;
    bool slowed = false;
    double t = 0.0;
    // Written out instead of using SecondsUntilOff, because the start effect and the time scale
    // must be watched on each frame. Six waits ending up to one 1/60 s frame late add at most 0.1
    // s, the tolerance used below.
    while (skill.GetGameObject().ActiveSelf() && t < 5.0) {
      RunFrames(1);
      t += engine::Time::deltaTime;
      sawStart = sawStart || skill._StartEffect->ActiveSelf();
      slowed = slowed || engine::Time::timeScale != game;
    }
    EXPECT_FLOAT_EQ(skill._Speed, 1.0f);
    EXPECT_EQ(sawStart, c.startEffect) << static_cast<int>(c.mode);
    EXPECT_FALSE(slowed) << static_cast<int>(c.mode);
    // Each of the six waits ends on a frame boundary.
    EXPECT_NEAR(t, c.seconds, 0.1) << static_cast<int>(c.mode);
    EXPECT_FALSE(Me()._SkillOn);
  }
}

// A time scale that differs from _GameSpeed was set by something else, so the skill leaves it
// alone: 1.8 against 1.8 slows, 0.5 against 1.0 does not. Either way the scale found at the cast
// is there at the end.
TEST_F(HeroSkill, SlowMotionOnlyFromTheBattlesOwnSpeed) {
  struct Case {
    float scale;
    float gameSpeed;
    bool slows;
  };
  for (Case c : {Case{1.8f, 1.8f, true}, Case{0.5f, 1.0f, false}}) {
    engine::Time::timeScale = c.scale;
    MainSceneMgr::_GameSpeed = c.gameSpeed;
    CharSkill& skill = Cast(kChain);
    RunFrames(1);
    EXPECT_EQ(engine::Time::timeScale != c.scale, c.slows) << c.scale;
    SecondsUntilOff(skill);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale);
  }
  // The time scale is global and outlives the test. The last case left _GameSpeed at 1.0, so this
  // brings the two back in step.
  engine::Time::timeScale = 1.0f;
}

// Jump must undo the time scale, move speed, attack and tint by itself, as no frame runs between
// it and the checks. Only _AtkStop is given longer, 1.1 s.
TEST_F(HeroSkill, ADodgeInTheStartEffectPutsEverythingBack) {
  const float game = engine::Time::timeScale;
  const Passive before = hero_->_PassiveData;
  for (const char* code : {kOneShot, kBurst}) {
    CharSkill& skill = Cast(code);
    RunFrames(2);
    // Without proof that the slowdown and the tint were really on, the checks after the jump would
    // pass for a cast that did nothing.
    ASSERT_NE(engine::Time::timeScale, game);
    ASSERT_NE(Tint(Me()), engine::Color::Black());
    Me().Jump();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, game) << code;
    EXPECT_FLOAT_EQ(hero_->_PassiveData._MoveSpeed, before._MoveSpeed) << code;
    EXPECT_EQ(hero_->_PassiveData._ATK, before._ATK) << code;
    EXPECT_EQ(Tint(Me()), engine::Color::Black()) << code;
    EXPECT_FALSE(Me()._SkillOn);
    EXPECT_FALSE(skill.GetGameObject().ActiveSelf());
    RunSeconds(1.1);
    EXPECT_FALSE(Me()._AtkStop) << code;
  }
  // A fall during the burst leaves the kept attack in the record.
  hero_->_PassiveData._ATK = 7;
  CharSkill& burst = Cast(kBurst);
  RunSeconds(1.0);
  ASSERT_NE(hero_->_PassiveData._ATK, 7);
  // Sets only the flag and deals no damage, so the running skill has to notice the fall in its own
  // frames and put the attack back.
  Me()._IsDie = true;
  RunFrames(2);
  EXPECT_FALSE(burst.GetGameObject().ActiveSelf());
  EXPECT_EQ(hero_->_PassiveData._ATK, 7);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game);
}

TEST_F(HeroSkill, FacingMirrorsTheBoxAndThePicture) {
  struct Case {
    float yaw;
    float z;
    float scaleX;
  };
  // Of these yaws only 180 mirrors: the box turns by 180 degrees about z and the picture's x scale
  // becomes -1. At 0 and 270 both stay as they are.
  for (Case c : {Case{180.0f, 180.0f, -1.0f}, Case{0.0f, 0.0f, 1.0f}, Case{270.0f, 0.0f, 1.0f}}) {
    CharSkill& skill = Cast(kOneShot);
    // Turned after the cast but before its first frame, so the skill has to take the facing while
    // it runs.
    Me().GetTransform().SetEulerAngles({0.0f, c.yaw, 0.0f});
    RunFrames(2);
    EXPECT_NEAR(skill._Collider->LocalEulerAngles().z, c.z, 0.01f) << c.yaw;
    EXPECT_FLOAT_EQ(skill._Skill->LocalScale().x, c.scaleX) << c.yaw;
    Me().StopSkill();
  }
}

TEST_F(HeroSkill, ChainStrikesEveryMonsterOnceAndCleansUp) {
  // No monster: over right after the 1/12 s wait that follows the start effect.
  CharSkill& empty = Cast(kChain);
  const double t = SecondsUntilOff(empty);
  // The 0.5 s start effect at speed 5 takes 0.1 game seconds, and with the 1/12 s wait that makes
  // about 0.18.
  EXPECT_NEAR(t, 0.5 / 5.0 + 1.0 / 12.0, 0.05);

  Row(kChain)->_Etc_Value = 1.0f;
  const std::string mob(TableRegistry::_Monster_DB->rowNames.front());
  const std::string prefab = TableRegistry::_Monster_DB->GetRow(mob)->_PrefabName;
  std::vector<Monster*> monsters;
  for (float x : {4.0f, 8.0f}) {
    engine::GameObject* object =
        engine::Instantiate("Mob/" + prefab, Me().GetTransform().Position() + engine::Vector3{x, 0, 6});
    Monster& monster = *object->GetComponent<Monster>();
    monster.SetMobCode(1, mob, MyCharType::Monster);
    // Enough health for both monsters to survive the strike, so their health and last attacker can
    // still be read afterwards.
    monster._CharData->_HP = monster._CharData->_PassiveData._MaxHP = 100000;
    monster.Hold();
    // These monsters are placed by hand, so the test also enters them in the battle's list itself.
    Mgr()._MonsterList.emplace_back(&object->GetTransform());
    monsters.push_back(&monster);
  }
  RunFrames(1);
  CharSkill& chain = Cast(kChain);
  RunFrames(1);
  // Read one frame into the cast. Both monsters must carry this same ID afterwards, which ties
  // their hits to one swing.
  const std::int32_t swing = Me()._UnitID;
  SecondsUntilOff(chain);
  RunSeconds(0.5);
  for (Monster* monster : monsters) {
    EXPECT_LT(monster->_CharData->_HP, 100000);
    EXPECT_EQ(monster->_EnemyUnitID, swing);
  }
  RunSeconds(0.5);
  EXPECT_EQ(Strikes(), 0);
}

// Of three players one is a living enemy, one has no health left and one shares the caster's type.
// Only the first may be struck.
TEST_F(HeroSkill, LeagueChainSkipsTheFallenAndTheCastersSide) {
  SetMode(StageMode::League);
  Me()._Type = MyCharType::FreeForAll;
  struct Foe {
    MyCharType type;
    int hp;
    bool struck;
  };
  std::vector<engine::Ref<Player>> foes;
  const Foe table[] = {
      {MyCharType::Player, 100, true}, {MyCharType::Player, 0, false}, {MyCharType::FreeForAll, 100, false}};
  float x = 4.0f;
  for (const Foe& f : table) {
    engine::GameObject* other = engine::Instantiate(
        "Character/MyChar/Char_02_0", Me().GetTransform().Position() + engine::Vector3{x, 0, 0});
    x += 4.0f;
    Player& p = *other->GetComponent<Player>();
    auto data = std::make_shared<CharData>();
    data->_HP = f.hp;
    data->_PassiveData._MaxHP = 100;
    p.SetCharDataWithCharType(data, f.type);
    Mgr()._PlayerList.emplace_back(&p);
    foes.emplace_back(&p);
  }
  RunFrames(1);
  CharSkill& chain = Cast(kChain);
  // Strikes come and go during the cast, so each frame's roots are gathered in a set that counts a
  // strike once however long it lasts.
  std::set<engine::GameObject*> strikes;
  for (int frame = 0; frame < 600 && chain.GetGameObject().ActiveSelf(); ++frame) {
    RunFrames(1);
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
      if (!root->IsDestroyed() && root->Name() == "Char_Skill_03_Chain(Clone)") strikes.insert(root);
  }
  RunSeconds(0.3);
  EXPECT_EQ(strikes.size(), 1u);
  EXPECT_LT(foes[0]->_CharData->_HP, 100);
  EXPECT_EQ(foes[2]->_CharData->_HP, 100);
}

TEST_F(HeroSkill, BrokenTemplatesEndCleanly) {
  // Replaces the one-shot skill's template with a bare root that has no hit box and a speed of 0.
  // The skill must log both, fall back to speed 1 and still release the character within two
  // frames.
  engine::Resources::Register("Skill/CharSkill/Char_Skill_01", [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Skill_01");
    root.AddComponent<CharSkill>()._Speed = 0.0f;
    return &root;
  });
  engine::LogCapture log;
  CharSkill& skill = Cast(kOneShot);
  RunFrames(2);
  EXPECT_FALSE(skill.GetGameObject().ActiveSelf());
  EXPECT_FALSE(Me()._SkillOn);
  EXPECT_FALSE(Me()._AtkStop);
  EXPECT_EQ(Me()._WeaponObj->GetTransform().LocalScale(), Me()._WeaponScale);
  EXPECT_TRUE(log.Contains("has no hit box"));
  EXPECT_TRUE(log.Contains("runs at 1"));
  // Templates are registered globally, so the real ones go back for later tests. The checks above
  // are EXPECTs on purpose of reaching this line: a failed ASSERT would return before it.
  CharSkill::RegisterTemplates();
}

TEST_F(HeroSkill, TheBannerPlaysAtNormalPaceInSlowMotion) {
  engine::GameObject& banner = engine::GameObject::Create("Banner");
  engine::Animator& animator = banner.AddComponent<engine::Animator>();
  animator.AddState("Show", 1.0f);
  UseSkillCharUI& ui = banner.AddComponent<UseSkillCharUI>();
  ui._UI_Ani = &animator;
  // The animator has to run at 1 / 0.01 = 100 to look normal at a hundredth of the game's pace.
  engine::Time::timeScale = 0.01f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(animator.Speed(), 100.0f);
  engine::Time::timeScale = 1.0f;
  RunSeconds(4.1);
  EXPECT_FALSE(banner.ActiveSelf());
}

}  // namespace
}  // namespace qv
