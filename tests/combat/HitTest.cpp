/*
 * Strikes units with hit boxes and checks the damage of the first hit, the delayed second hit, the
 * filter by swing id and the contacts that must be ignored. Attacker makes a unit with chosen
 * stats, Target records what reaches it, and Strike calls the box's trigger handler directly, so
 * most cases need no physics step. Random rolls are made certain by changing the live config row.
 * SetUp keeps a copy of that row and TearDown writes it back, so one case's settings do not leak
 * into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BodyCollider.h"
#include "combat/Hit.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Collider.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleSceneFixture.h"

namespace qv {
namespace {

// A unit that keeps every hit message it takes.
class Target : public Unit {
 public:
  std::vector<AttackerData> taken;
  void SetDamage(AttackerData AD) override {
    // Recorded before the base class acts, so a message counts even if the unit then ignores it.
    taken.push_back(AD);
    Unit::SetDamage(AD);
  }
};

class HitPipeline : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    // The code under test reads this same row, which is handed out as const. The cast lets a case
    // change the row in place, where a copy would have no effect.
    config_ = const_cast<Config_DbRow*>(MyUtil::GetConfigDB());
    ASSERT_NE(config_, nullptr);
    saved_ = *config_;
  }
  void TearDown() override {
    *config_ = saved_;
    BattleSceneTest::TearDown();
  }
  // The second-hit roll always or never succeeds.
  void ForceDoubleRoll(bool on) { config_->_DoubleDamageProbability = on ? 100 : 0; }
  // Every plain roll falls below the minimum, whose range is that one number.
  void FixPlainDamage(int damage) {
    // The bounds are stored as text: for 20 they are "21" and "20", and a plain hit by an attacker
    // with 20 attack then deals 20.
    config_->_Min_Damage = {std::to_string(damage + 1), std::to_string(damage)};
  }

  Unit& Attacker(MyCharType type, int atk, float cri = 0.0f, float doubleDamage = 0.0f,
                 engine::Vector3 at = {0, 0, 0}) {
    Unit& unit = MakeUnit(type, 100, 1.0f, at);
    unit._CharData->_PassiveData._ATK = atk;
    unit._CharData->_PassiveData._CRI = cri;
    unit._CharData->_PassiveData._DoubleDamage = doubleDamage;
    // A target drops a hit whose swing id equals the last one it took, so attackers need ids of
    // their own for their hits to be told apart.
    unit.ChangeUnitID();
    return unit;
  }
  static Hit& HitBox(Unit& unit) {
    unit._HitObj->GetGameObject().SetActive(true);
    return *unit._HitObj->GetGameObject().GetComponent<Hit>();
  }
  static engine::Collider& Body(Unit& unit) {
    return *unit._Collider->GetGameObject().GetComponent<engine::Collider>();
  }
  static void Strike(Unit& attacker, Unit& target) { HitBox(attacker).OnTriggerEnter(Body(target)); }

 private:
  Config_DbRow* config_ = nullptr;
  Config_DbRow saved_;
};

TEST_F(HitPipeline, DamageCriticalAndSecondHit) {
  struct Case {
    const char* name;
    MyCharType attacker;
    MyCharType target;
    int base;
    float multiplier;
    float cri;
    float doubleDamage;
    int damage;
    bool critical;
    int second;  // 0: none
  };
  // 3 x 2.5 is 7.5 and becomes 8. A critical turns 20 into 30, but its second hit is 50 percent of
  // the plain 20, hence 10 and not 15. A share of 0.9 percent gives no second hit, while 1 percent
  // of 10 is 0.1 and is raised to 1. A hero on either side makes the damage -1, with neither a
  // critical nor a second hit.
  const Case cases[] = {
      {"multiplier rounds to even", MyCharType::Player, MyCharType::Monster, 3, 2.5f, 0, 0, 8, false, 0},
      {"critical over plain", MyCharType::Player, MyCharType::Monster, 20, 1, 100, 50, 30, true, 10},
      {"below one percent", MyCharType::Player, MyCharType::Monster, 20, 1, 0, 0.9f, 20, false, 0},
      {"at least one", MyCharType::Player, MyCharType::Monster, 10, 1, 0, 1, 10, false, 1},
      {"hero attacker", MyCharType::Hero, MyCharType::Monster, 20, 1, 100, 50, -1, false, 0},
      {"hero target", MyCharType::Boss, MyCharType::Hero, 20, 1, 100, 50, -1, false, 0},
  };
  ForceDoubleRoll(true);
  float x = 0.0f;
  for (const Case& c : cases) {
    // Earlier pairs stay in the scene, so each new pair is set 20 units further along.
    x += 20.0f;
    FixPlainDamage(c.base);
    Unit& attacker = Attacker(c.attacker, c.base, c.cri, c.doubleDamage, {x, 0, 0});
    Target& target = MakeUnit<Target>(c.target, 1000, 1.0f, {x, 0, 10});
    // No frame runs between this and Strike, so the box is still open with this multiplier when
    // the hit is made.
    HitBox(attacker).SetMultyDamage(c.multiplier);
    Strike(attacker, target);
    ASSERT_EQ(target.taken.size(), 1u) << c.name;
    EXPECT_EQ(target.taken[0].Damage, c.damage) << c.name;
    EXPECT_EQ(target.taken[0].Critical, c.critical) << c.name;
    EXPECT_FALSE(target.taken[0]._isBullet) << c.name;
    EXPECT_EQ(target.taken[0].AtkerUnit.Get(), &attacker) << c.name;
    RunSeconds(0.05);
    EXPECT_EQ(target.taken.size(), 1u) << c.name << ": the second hit waits 0.06 s";
    RunSeconds(0.05);
    ASSERT_EQ(target.taken.size(), c.second > 0 ? 2u : 1u) << c.name;
    if (c.second > 0) {
      EXPECT_EQ(target.taken[1].Damage, c.second) << c.name;
      EXPECT_FALSE(target.taken[1].Critical) << c.name;
    }
  }
}

// The stat sets only the size of a second hit and the config row its chance: even at 100 percent
// nothing follows when the probability is 0.
TEST_F(HitPipeline, SecondHitNeedsTheRoll) {
  ForceDoubleRoll(false);
  Unit& attacker = Attacker(MyCharType::Player, 10, 0, 100);
  Target& target = MakeUnit<Target>(MyCharType::Monster, 1000, 1.0f, {0, 0, 10});
  Strike(attacker, target);
  RunSeconds(0.2);
  EXPECT_EQ(target.taken.size(), 1u);
}

TEST_F(HitPipeline, OneHitPerSwingIdAndTwoSecondHitsBothLand) {
  ForceDoubleRoll(true);
  FixPlainDamage(10);
  Unit& a = Attacker(MyCharType::Player, 10, 0, 50);
  Unit& b = Attacker(MyCharType::Player, 10, 0, 50, {5, 0, 0});
  Target& target = MakeUnit<Target>(MyCharType::Monster, 1000, 1.0f, {0, 0, 10});
  Strike(a, target);
  // Same attacker and same swing id as the line above, so this contact is dropped.
  Strike(a, target);
  EXPECT_EQ(target.taken.size(), 1u);
  // The target remembers only the last swing id: A, B, A are three hits, within 0.06 s.
  Strike(b, target);
  Strike(a, target);
  EXPECT_EQ(target.taken.size(), 3u);
  RunSeconds(0.1);
  EXPECT_EQ(target.taken.size(), 6u);
  // Three first hits of 10 and three second hits of 5 take 45, leaving 955. Pending second hits
  // must therefore wait side by side; if a later one replaced an earlier one, less health would be
  // lost.
  EXPECT_EQ(target._CharData->_HP, 1000 - 3 * 10 - 3 * 5);
}

// Here the contacts come from the physics step and not from Strike. Both targets stand at the
// box's position, 0.1 apart, so they enter together. The first contact must not close the box
// before the second has been handled.
TEST_F(HitPipeline, BoxHitsEveryBodyEnteringInItsFrameThenCloses) {
  ForceDoubleRoll(false);
  Unit& attacker = Attacker(MyCharType::Player, 10);
  const engine::Vector3 reach = attacker._HitObj->Position();
  Target& first = MakeUnit<Target>(MyCharType::Monster, 1000, 0.0f, reach);
  Target& second = MakeUnit<Target>(MyCharType::Monster, 1000, 0.0f, reach + engine::Vector3{0.1f, 0, 0});
  attacker._HitObj->GetGameObject().SetActive(true);
  RunFrames(3);
  EXPECT_EQ(first.taken.size(), 1u);
  EXPECT_EQ(second.taken.size(), 1u);
  EXPECT_FALSE(attacker._HitObj->GetGameObject().ActiveSelf());
}

TEST_F(HitPipeline, KillingBlowsSecondHitStartsNoSecondDeath) {
  ForceDoubleRoll(true);
  FixPlainDamage(20);
  Unit& attacker = Attacker(MyCharType::Player, 20, 0, 50);
  // With 15 health the first hit of 20 already kills. The second hit of 10 would be due 0.06 s
  // later and must not reach the dead unit, whose health stops at 0 and does not go to -5.
  Target& target = MakeUnit<Target>(MyCharType::Monster, 15, 1.0f, {0, 0, 10});
  Strike(attacker, target);
  ASSERT_TRUE(target._IsDie);
  RunSeconds(0.2);
  EXPECT_EQ(target.taken.size(), 1u);
  EXPECT_EQ(target._CharData->_HP, 0);
  EXPECT_EQ(Labels("DoubleDamageLabel"), 0);
}

TEST_F(HitPipeline, ForeignOrBrokenContactsDoNothing) {
  engine::LogCapture log;
  Unit& attacker = Attacker(MyCharType::Player, 10);
  Target& ally = MakeUnit<Target>(MyCharType::Player, 100, 1.0f, {0, 0, 10});
  Strike(attacker, ally);
  EXPECT_TRUE(ally.taken.empty());
  // The attacker's own body can lie inside its hit box, so a contact with itself must cost no
  // health.
  Strike(attacker, attacker);
  EXPECT_EQ(attacker._CharData->_HP, 100);

  Target& recordless = MakeUnit<Target>(MyCharType::Monster, 100, 1.0f, {0, 0, 20});
  // Without its record a unit has no stats or health to work with, so the strike ends before any
  // message is sent.
  recordless._CharData.reset();
  Strike(attacker, recordless);
  EXPECT_TRUE(recordless.taken.empty());

  // A hit box with no unit above it.
  engine::GameObject& loose = engine::GameObject::Create("LooseHit");
  Hit& hit = loose.AddComponent<Hit>();
  Target& target = MakeUnit<Target>(MyCharType::Monster, 100, 1.0f, {0, 0, 30});
  hit.OnTriggerEnter(Body(target));
  // The second contact shows that the missing attacker is reported once for this box and not again
  // for each contact.
  hit.OnTriggerEnter(Body(target));
  EXPECT_TRUE(target.taken.empty());
  EXPECT_EQ(log.Count("has no attacker"), 1);
  EXPECT_EQ(log.Count("no character record"), 1);
}

}  // namespace
}  // namespace qv
