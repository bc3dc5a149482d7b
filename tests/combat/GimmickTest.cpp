/*
 * Runs damage traps from the battle pool against the own character and checks how much they hurt,
 * how often they hit, when they go back to the pool and which content entries are refused. The
 * scene cases place their traps through Trap, which spawns by name, can widen the hit sphere, and
 * runs one frame so that the trap has started before a case reads its fields. The own character is
 * frozen with its miss stat at zero, so it stays where a trap is put and loses health by known
 * amounts. The content case at the end needs no scene and hands JSON straight to the parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/Gimmick.h"
#include "combat/GimmickData.h"
#include "combat/GimmickHit.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class Gimmicks : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    EnterEmptyMap();
    Me().SetFreeze(true);
    Me()._CharData->_PassiveData._Miss = 0;
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static engine::Vector3 Away() { return Me().GetTransform().Position() + engine::Vector3{0, 0, 6}; }
  // A trap from the battle pool, started; wide when a case keeps a unit standing in it.
  Gimmick& Trap(const std::string& name, engine::Vector3 at, float radius = 0.0f) {
    Gimmick& trap = *Mgr()._Pool->Spawn("Gimmick/" + name, at)->GetComponent<Gimmick>();
    // The sphere is resized before the frame runs, so the trap's first frame already uses the wide
    // one. A radius of 0 keeps the prefab's own size.
    if (radius > 0.0f) trap._GimmickHit->_SC->SetRadius(radius);
    RunFrames(1);
    return trap;
  }
  static int Hp() { return Me()._CharData->_HP; }
};

TEST_F(Gimmicks, DamageIsAShareOfTheOwnCharactersMaxHpTruncated) {
  struct Case {
    int maxHp;
    float perHp;
    int damage;
  };
  Gimmick& trap = Trap("Gashi_01", Away());
  CharData& mine = *Me()._CharData;
  const int maxHp = mine._PassiveData._MaxHP;
  const int incMaxHp = mine._PassiveData._IncMaxHP;
  for (const Case c : {Case{1000, 0.15f, 150}, Case{999, 0.15f, 149}, Case{10, 0.05f, 0}}) {
    mine._PassiveData._MaxHP = c.maxHp;
    mine._PassiveData._IncMaxHP = 0;
    trap._DamagePerHP = c.perHp;
    trap.SetDamage();
    EXPECT_EQ(trap._Damage, c.damage) << c.maxHp << " x " << c.perHp;
  }
  mine._PassiveData._MaxHP = maxHp;
  mine._PassiveData._IncMaxHP = incMaxHp;
}

TEST_F(Gimmicks, WithoutAnOwnCharacterATrapDealsNothing) {
  Gimmick& trap = Trap("Gashi_01", Away());
  // Away needs the own character, so the trap is placed before the reference is cleared.
  Mgr()._MyChar.Reset();
  engine::LogCapture log;
  trap.SetDamage();
  EXPECT_EQ(trap._Damage, 0);
  EXPECT_TRUE(log.Contains("no own character"));
}

TEST_F(Gimmicks, ARepeatingTrapHitsAStandingPlayerAboutEveryTick) {
  const int before = Hp();
  // A trap's damage comes from the maximum and not from the current health, so this large value
  // keeps the character alive through many hits without changing what one hit costs.
  Me()._CharData->_HP = 1000000;
  Gimmick& trap = Trap("Gashi_01", Me().GetTransform().Position(), 6.0f);
  ASSERT_GT(trap._Damage, 0);
  // Short of the 0.15 s between ticks, so only the first hit can have landed.
  RunSeconds(0.05);
  const int first = 1000000 - Hp();
  EXPECT_EQ(first, trap._Damage);
  RunSeconds(0.6);
  // The whole loss is divided by the damage of one hit, so the first hit is counted too: one plus
  // four more makes five, and 4 to 6 are accepted.
  const int hits = (1000000 - Hp()) / trap._Damage;
  // The trigger comes back every 0.15 s: four more hits in 0.6 s, give or take one.
  EXPECT_GE(hits, 4);
  EXPECT_LE(hits, 6);
  EXPECT_TRUE(trap._Body->ActiveSelf());
  Me()._CharData->_HP = before;
}

TEST_F(Gimmicks, AOneShotTrapHitsOnceAndShowsItsEffect) {
  const int before = Hp();
  Me()._CharData->_HP = 1000000;
  Gimmick& trap = Trap("Gashi_03", Me().GetTransform().Position(), 6.0f);
  ASSERT_TRUE(trap._isOneShot);
  ASSERT_GT(trap._Damage, 0);
  // Long enough for several ticks of a repeating trap, so a loss of exactly one hit shows that
  // this one does not fire again.
  RunSeconds(1.0);
  EXPECT_EQ(1000000 - Hp(), trap._Damage);
  EXPECT_FALSE(trap._Body->ActiveSelf());
  EXPECT_TRUE(trap._Effect->ActiveSelf());
  EXPECT_EQ(trap._Effect->GetTransform().Position().x, trap._GimmickHitObj->Position().x);
  Me()._CharData->_HP = before;
}

TEST_F(Gimmicks, MonstersWalkThroughUnharmed) {
  const std::string code = "Dungeon_Slime_01";
  engine::GameObject* object =
      engine::Instantiate("Mob/" + TableRegistry::_Monster_DB->GetRow(code)->_PrefabName, Away());
  Monster& monster = *object->GetComponent<Monster>();
  monster.SetMobCode(1, code, MyCharType::Monster);
  monster.Hold();
  RunFrames(1);
  const int hp = monster._CharData->_HP;
  // The trap is centred on the monster with a radius of 3 and stays for half a second, so an
  // unchanged health cannot come from a missed contact.
  Trap("Gashi_02", Away(), 3.0f);
  RunSeconds(0.5);
  EXPECT_EQ(monster._CharData->_HP, hp);
}

// Damage is worked out on the first start only. The maximum is tripled between the two uses, so a
// trap that worked it out again would show a different number. The equal addresses prove that the
// pool gave back the same object, without which the comparison would say nothing.
TEST_F(Gimmicks, AReusedTrapKeepsItsFirstDamage) {
  Gimmick& trap = Trap("Gashi_02", Away());
  const int first = trap._Damage;
  trap.Die();
  // The second call finds the trap already back in the pool and must change nothing.
  trap.Die();
  EXPECT_FALSE(Mgr()._Pool->IsSpawned(&trap.GetGameObject()));
  Me()._CharData->_PassiveData._MaxHP *= 3;
  Gimmick& again = Trap("Gashi_02", Away());
  EXPECT_EQ(&again, &trap);
  EXPECT_FALSE(again._isDie);
  EXPECT_EQ(again._Damage, first);
  Me()._CharData->_PassiveData._MaxHP /= 3;
}

TEST_F(Gimmicks, StageClearRemovesTheTrapsThatAskIt) {
  Gimmick& stays = Trap("Gashi_01", Away());
  stays._StageClearHide = false;
  // The flag is cleared only after the trap has started, so its listener is taken off the event by
  // hand as well.
  MainSceneMgr::MyDestroyObject.Remove(&stays, &Gimmick::Die);
  Gimmick& goes = Trap("LineMonster_01", Away() + engine::Vector3{3, 0, 0});
  ASSERT_TRUE(goes._StageClearHide);
  MainSceneMgr::MyDestroyObject.Raise();
  EXPECT_FALSE(Mgr()._Pool->IsSpawned(&goes.GetGameObject()));
  EXPECT_TRUE(Mgr()._Pool->IsSpawned(&stays.GetGameObject()));
}

TEST_F(Gimmicks, ALineMonsterLivesItsTimeWithinItsArea) {
  Gimmick& line = Trap("LineMonster_01", Away());
  ASSERT_GT(line._AutoDieCount, 0.0f);
  for (int draw = 0; draw < 50; ++draw) {
    // The draws run no frames and so use up none of the trap's lifetime. The bounds are compared
    // with absolute world coordinates, which means that the area lies around the world's origin
    // and not around the spawn point.
    line.SetRandomPos();
    const engine::Vector3 at = line.GetTransform().Position();
    EXPECT_LE(std::abs(at.x), line._RandomPosition.x);
    EXPECT_LE(std::abs(at.z), line._RandomPosition.z);
  }
  // Looks 0.1 s before the end of the lifetime and then about 0.1 s after it, which leaves room
  // for the frames already run.
  RunSeconds(static_cast<double>(line._AutoDieCount) - 0.1);
  EXPECT_TRUE(Mgr()._Pool->IsSpawned(&line.GetGameObject()));
  RunSeconds(0.2);
  EXPECT_FALSE(Mgr()._Pool->IsSpawned(&line.GetGameObject()));
}

// A refused entry yields no data and an error text that names the offending key. The rows cover an
// unknown shape, a zero or non-numeric share, a size with too few numbers or a zero edge, a number
// in place of a flag, and a glyph of two characters.
TEST(GimmickContent, BadEntriesAreRefused) {
  struct Case {
    const char* json;
    const char* error;
  };
  for (const Case c :
       {Case{R"({"collider": "cone"})", "collider"}, Case{R"({"damagePerHP": 0})", "damagePerHP"},
        Case{R"({"damagePerHP": "a"})", "damagePerHP"}, Case{R"({"size": [1, 2]})", "size"},
        Case{R"({"collider": "box", "size": [1, 0, 1]})", "size"}, Case{R"({"oneShot": 1})", "oneShot"},
        Case{R"({"glyph": "ab"})", "glyph"}}) {
    std::string error;
    EXPECT_FALSE(GimmickData::FromJson(*engine::Json::Parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  const auto box =
      GimmickData::FromJson(*engine::Json::Parse(R"({"collider": "box", "size": [6, 1, 1]})"), error);
  ASSERT_TRUE(box) << error;
  EXPECT_TRUE(box->_Box);
}

}  // namespace
}  // namespace qv
