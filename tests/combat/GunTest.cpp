/*
 * Puts archers around the own character and checks when their guns fire, whom they aim at and what
 * their arrows do. Archer returns a monster whose gun has not run yet, so a case sets speed and
 * timing first and runs frames afterwards. Rate cases go through ShotTimes, which watches arrows
 * become active in the battle pool. The fan and single-hit cases leave the gun out and launch a
 * pooled arrow from a hand-placed muzzle, so that its heading is known exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/Arrow.h"
#include "combat/Gun.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// The code passed to SetMobCode. Archer spells out its prefab path separately, so switching to
// another monster means changing both.
constexpr const char* kArcher = "Skele_Archer_0101";

// An empty map with the own character held in place and hard to kill, and archers placed by
// each test.
class Guns : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    EnterEmptyMap();
    Toughen(Me());
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static engine::Vector3 Near(engine::Vector3 offset) { return Me().GetTransform().Position() + offset; }
  static void Toughen(Unit& unit) {
    unit._CharData->_PassiveData._MaxHP = 100000;
    unit._CharData->_HP = 100000;
    // The body is optional, so a unit without one only gets the health.
    if (engine::Rigidbody* body = unit._Rigidbody.Get()) body->SetFrozen(true);
  }
  // An archer standing still; its gun is set up before its first frame.
  static Monster& Archer(engine::Vector3 at, MyCharType type = MyCharType::Monster) {
    engine::GameObject* object = engine::Instantiate("Mob/Skele_Archer_01", at);
    Monster& archer = *object->GetComponent<Monster>();
    archer.SetMobCode(1, kArcher, type);
    // Zero speed keeps the archer in place but leaves it free to shoot; the cases that need its
    // gun to fire rely on this and do not call Hold.
    archer._CharData->_PassiveData._MoveSpeed = 0.0f;
    return archer;
  }
  static Gun& GunOf(Monster& archer) {
    return *archer.GetTransform().Find(Gun::kName)->GetGameObject().GetComponent<Gun>();
  }
  static std::vector<Arrow*> Flying() {
    // Passing false leaves out inactive objects, so arrows resting in the pool are not returned.
    return Mgr()._Pool->GetGameObject().GetComponentsInChildren<Arrow>(false);
  }
  // Game times at which arrows left the pool, over that many seconds.
  std::vector<double> ShotTimes(double seconds) {
    std::vector<double> times;
    std::map<Arrow*, bool> was;
    double now = 0.0;
    while (now < seconds) {
      // Inactive arrows are included here so that the change from resting to flying can be seen.
      // An arrow met for the first time starts as false in the map, so a newly made one counts as
      // a shot, and one already in flight at the call counts at time 0. An arrow that landed and
      // flew again between two looks would be missed, which is why the loop advances one frame at
      // a time.
      for (Arrow* arrow : Mgr()._Pool->GetGameObject().GetComponentsInChildren<Arrow>(true)) {
        const bool active = arrow->GetGameObject().ActiveSelf();
        if (active && !was[arrow]) times.push_back(now);
        was[arrow] = active;
      }
      RunFrames(1);
      now += static_cast<double>(engine::Time::deltaTime);
    }
    return times;
  }
};

TEST_F(Guns, AFanOfStepsFiresCopiesAroundTheGunsHeading) {
  struct Case {
    const char* path;
    std::vector<float> yaws;
  };
  // A fan of four spreads evenly about the heading, 10 degrees apart, so no arrow flies straight
  // along it.
  const Case cases[] = {{"Arrow/Arrow_01", {0.0f}}, {"Arrow/Arrow_Fan_01", {-15.0f, -5.0f, 5.0f, 15.0f}}};
  Monster& archer = Archer(Near({0, 0, 20}));
  archer.Hold();
  RunFrames(1);
  engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
  muzzle.GetTransform().SetPosition(Near({0, 0, -6}));
  // The muzzle is turned to 90 degrees so that yaws taken from the world instead of the gun would
  // fail; DeltaAngle below subtracts that heading again.
  muzzle.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  for (const Case& c : cases) {
    engine::GameObject* made = Mgr()._Pool->Spawn(c.path);
    Arrow& arrow = *made->GetComponent<Arrow>();
    arrow.SetCustomDamagePerATK(1.5f);
    // SetArrow adds the copies of a fan itself, and they must carry the factor set on the first
    // arrow. No frame runs before the yaws are read, so they are still the launch headings.
    arrow.SetArrow(muzzle.GetTransform(), archer, nullptr);
    std::vector<float> yaws;
    for (Arrow* flying : Flying()) {
      yaws.push_back(engine::Mathf::DeltaAngle(90.0f, flying->GetTransform().EulerAngles().y));
      EXPECT_FLOAT_EQ(flying->_CustomDamagePerATK, 1.5f) << c.path;
      EXPECT_EQ(Mgr()._Pool->PathOf(&flying->GetGameObject()), c.path);
      // Returned to the pool so that the next case does not count these arrows as its own.
      flying->Despawn();
    }
    // The yaws are compared by index, while the arrows come in the order of the pool's children.
    std::sort(yaws.begin(), yaws.end());
    ASSERT_EQ(yaws.size(), c.yaws.size()) << c.path;
    for (std::size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], c.yaws[i], 0.01f) << c.path;
  }
}

TEST_F(Guns, TheDamageFactorIsCutTowardZeroAndAGunGivesAtLeastOne) {
  // 7 x 1.5 is 10.5 and is cut to 10, and 3 x 0.5 is 1.5 and is cut to 1. A factor of zero or
  // below counts as not set and leaves the damage at 7.
  EXPECT_EQ(Arrow::ApplyFactor(7, 1.5f), 10);
  EXPECT_EQ(Arrow::ApplyFactor(7, 0.0f), 7);
  EXPECT_EQ(Arrow::ApplyFactor(7, -2.0f), 7);
  EXPECT_EQ(Arrow::ApplyFactor(3, 0.5f), 1);
  Monster& archer = Archer(Near({0, 0, 20}));
  RunFrames(2);
  EXPECT_FLOAT_EQ(GunOf(archer)._CustomDamagePerATK, 1.0f);
}

TEST_F(Guns, BurstsOfAShotsTApartThenAPauseOfB) {
  Monster& archer = Archer(Near({4, 0, 0}));
  Gun& gun = GunOf(archer);
  gun._CustomATKSpeed = 2.0f;
  // Three shots, then a pause of 2 s. A speed of 2 puts shots 0.5 s apart, at 0, 0.5 and 1.0. The
  // pause is added to the usual interval, so the next burst opens at 1.0 + 0.5 + 2 = 3.5.
  gun._CustomATKTiming = "3,2";
  const std::vector<double> times = ShotTimes(5.2);
  ASSERT_GE(times.size(), 5u);
  const double expected[] = {0.0, 0.5, 1.0, 3.5, 4.0};
  // Times are taken from the first shot, so the moment the gun needs to find its target drops out.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i] - times[0], expected[i], 0.04) << i;
  EXPECT_LT(Me()._CharData->_HP, 100000) << "the arrows struck";
}

TEST_F(Guns, WithoutATimingAGunFiresEveryIntervalAndBadSettingsAreLogged) {
  engine::LogCapture log;
  Monster& steady = Archer(Near({4, 0, 0}));
  GunOf(steady)._CustomATKSpeed = 4.0f;
  GunOf(steady)._CustomATKTiming = "3";
  Monster& idle = Archer(Near({-4, 0, 0}));
  GunOf(idle)._CustomATKSpeed = 0.0f;
  // Both the gun's own speed and the archer's stat are zeroed, so neither can supply a rate.
  // ShotTimes counts the arrows of both archers, so any shot from this one would push the total
  // above the limit.
  idle._CharData->_PassiveData._ATKSpeed = 0.0f;
  const std::vector<double> times = ShotTimes(2.1);
  ASSERT_GE(times.size(), 8u) << "every 0.25 s, no pauses, none from the idle gun";
  EXPECT_LE(times.size(), 9u);
  EXPECT_TRUE(log.Contains("timing \"3\" is not two numbers"));
  EXPECT_TRUE(log.Contains("attack speed is not above 0"));
}

TEST_F(Guns, ATargetInSafeModeIsKeptButNotShot) {
  Monster& archer = Archer(Near({4, 0, 0}));
  GunOf(archer)._CustomATKSpeed = 4.0f;
  RunSeconds(0.5);
  ASSERT_TRUE(GunOf(archer)._Target);
  Me().SetSafeMode(true);
  RunFrames(1);
  // At four shots a second about six would fall in this span. Keeping the target lets the gun go
  // on shooting once safe mode ends.
  EXPECT_TRUE(ShotTimes(1.5).empty());
  EXPECT_TRUE(GunOf(archer)._Target);
  Me().SetSafeMode(false);
  EXPECT_FALSE(ShotTimes(1.0).empty());
}

TEST_F(Guns, ATargetThatFallsIsLostAndTheNextIsPicked) {
  // The own character is moved 30 units off, so the victim, 4 units from the archer, is the near
  // target. The later offsets are measured from this new position.
  Me().GetTransform().SetPosition(Near({0, 0, 30}));
  RunFrames(2);
  Monster& victim = Archer(Near({0, 0, -26}), MyCharType::Player);
  victim.Hold();
  Monster& archer = Archer(Near({0, 0, -30}));
  RunSeconds(0.5);
  Gun& gun = GunOf(archer);
  ASSERT_EQ(gun._TargetUnit.Get(), &victim);
  // Now 3 units from the archer and so closer than the victim at 4; a gun that looked for the
  // nearest unit again would switch here.
  Me().GetTransform().SetPosition(Near({0, 0, -33}));
  RunFrames(2);
  EXPECT_EQ(gun._TargetUnit.Get(), &victim) << "a gun keeps its target while it is in range";
  AttackerData blow;
  blow.Damage = 1000000;
  victim.SetDamage(blow);
  RunSeconds(0.5);
  EXPECT_EQ(gun._TargetUnit.Get(), &Me());
}

TEST_F(Guns, AnArrowHitsOnceAndNeverItsShooter) {
  Monster& archer = Archer(Near({0, 0, 5}));
  archer.Hold();
  // Full health on the shooter as well, so that a hit on itself would show as a loss and not as a
  // death.
  Toughen(archer);
  RunFrames(1);
  const int mine = archer._CharData->_HP;
  const int hp = Me()._CharData->_HP;
  // Fired from inside its shooter, straight at the own character.
  engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
  muzzle.GetTransform().SetPosition(archer.GetTransform().Position());
  muzzle.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  Arrow& arrow = *Mgr()._Pool->Spawn("Arrow/Arrow_01")->GetComponent<Arrow>();
  arrow.SetArrow(muzzle.GetTransform(), archer, &Me().GetTransform());
  ASSERT_TRUE(RunFramesUntil([&] { return Me()._CharData->_HP != hp; }));
  EXPECT_FALSE(arrow.GetGameObject().ActiveSelf()) << "back in the pool with its hit";
  EXPECT_EQ(archer._CharData->_HP, mine);
  // The loss from the one hit becomes the new baseline, and the 3 s that follow must not lower it
  // further.
  const int once = Me()._CharData->_HP;
  RunSeconds(3.0);
  EXPECT_EQ(Me()._CharData->_HP, once);
}

}  // namespace
}  // namespace qv
