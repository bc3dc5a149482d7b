/*
 * Checks the damage arithmetic of MyUtil and its rules on who may hit whom. Damage is rolled, so
 * most damage tests draw through Seen and compare the set of results with Span; a missing value
 * fails as well as one too many. GetMinATK gives the low end of the roll that GetDamage uses, and
 * GetCriticalDamage works on a damage number handed to it. The hit rules are checked first by type
 * alone, then with unit pointers, where identity and null count too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/MyCharType.h"
#include "core/MyUtil.h"
#include "engine/random/Random.h"
#include "shops/CharData.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

using T = MyCharType;

// The other stats keep their defaults, so a test sees only the modifiers it sets itself.
CharData WithAttack(int atk, int incAtk) {
  CharData c;
  c._PassiveData._ATK = atk;
  c._PassiveData._IncATK = incAtk;
  return c;
}

// Every value that many draws produce: the rolls are small ranges, so 400 draws see them all.
template <class Draw>
std::set<int> Seen(Draw draw) {
  std::set<int> values;
  // If 11 values are equally likely, a given one is missed by 400 draws with a chance of
  // (10/11)^400, about 3e-17.
  for (int i = 0; i < 400; ++i) values.insert(draw());
  return values;
}

// Both ends are included; a high below low gives an empty set.
std::set<int> Span(int low, int high) {
  std::set<int> values;
  for (int v = low; v <= high; ++v) values.insert(v);
  return values;
}

class DamageRules : public BattleRecordTest {};

TEST_F(DamageRules, LowestAttackRollRoundsHalfToEven) {
  struct Case {
    int atk, incAtk, minAtk;
  };
  const std::vector<Case> cases = {
      {25, 0, 22},  // 22.5 -> 22
      {15, 0, 14},  // 13.5 -> 14
      {20, 5, 22},  // attack counts _IncATK
      {10, 0, 9},  {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MyUtil::GetMinATK(WithAttack(c.atk, c.incAtk)), c.minAtk) << c.atk;
  // The high end is the attack itself and can be rolled: 25 gives 22 to 25.
  EXPECT_EQ(Seen([] { return MyUtil::GetDamage(WithAttack(25, 0), CharData(), T::Monster); }), Span(22, 25));
  EXPECT_EQ(Seen([] { return MyUtil::GetDamage(WithAttack(15, 0), CharData(), T::Monster); }), Span(14, 15));
}

// The shipped floor is "1" and "1~3": a hit below 1 becomes a roll of 1 to 3.
TEST_F(DamageRules, DefencePenetrationBossBonusAndFloor) {
  struct Case {
    const char* what;
    int attack, bossAdd;
    float penetration;
    int def, incDef;
    T target;
    int low, high;
  };
  // Each range starts from the roll of 90 to 100 for attack 100. Defence is _DEF plus _IncDEF, so
  // 20 and 10 take off 30. With 25 % penetration 8 of the 30 are ignored and 22 come off, which
  // leaves 68 to 78. In the last row the roll of 9 or 10 less 8 gives 1 or 2; a 3 would mean that
  // a hit of exactly 1 had been rolled again by the floor.
  const std::vector<Case> cases = {
      {"plain", 100, 0, 0, 0, 0, T::Monster, 90, 100},
      {"defence taken off", 100, 0, 0, 20, 10, T::Monster, 60, 70},
      {"25 % of 30 pierces 8 (7.5 rounds up to even)", 100, 0, 25, 30, 0, T::Monster, 68, 78},
      {"100 % pierces all", 100, 0, 100, 30, 0, T::Player, 90, 100},
      {"boss bonus on a boss", 100, 10, 0, 0, 0, T::Boss, 100, 110},
      {"boss bonus on a raid boss", 100, 10, 0, 0, 0, T::RaidBoss, 100, 110},
      {"no boss bonus on a monster", 100, 10, 0, 0, 0, T::Monster, 90, 100},
      {"a bonus below 1 adds nothing", 100, -5, 0, 0, 0, T::Boss, 90, 100},
      {"defence above attack: the floor's roll", 100, 0, 0, 150, 0, T::Monster, 1, 3},
      {"exactly the threshold stays", 10, 0, 0, 8, 0, T::Monster, 1, 2},
  };
  for (const Case& c : cases) {
    CharData atker = WithAttack(c.attack, 0);
    atker._PassiveData._BossAddDamage = c.bossAdd;
    atker._PassiveData._Penetration = c.penetration;
    CharData target;
    target._PassiveData._DEF = c.def;
    target._PassiveData._IncDEF = c.incDef;
    EXPECT_EQ(Seen([&] { return MyUtil::GetDamage(atker, target, c.target); }), Span(c.low, c.high))
        << c.what;
  }
}

TEST_F(DamageRules, DamageOfExtremeStatsStaysWithinRange) {
  CharData atker = WithAttack(2147483647, 2147483647);
  atker._PassiveData._BossAddDamage = 2147483647;
  // One draw is enough: with these bonuses even the lowest roll lies above the int limit, so the
  // result is held at the limit.
  EXPECT_EQ(MyUtil::GetDamage(atker, CharData(), T::Boss), 2147483647);
  CharData wall;
  wall._PassiveData._DEF = 2147483647;
  wall._PassiveData._IncDEF = 2147483647;
  // Added in 32 bits, the two defence values would wrap to -2 and raise the damage to about 100
  // instead of sending it to the floor.
  const int damage = MyUtil::GetDamage(WithAttack(100, 0), wall, T::Monster);
  EXPECT_GE(damage, 1);
  EXPECT_LE(damage, 3);
}

TEST_F(DamageRules, CriticalHits) {
  CharData sure;
  sure._PassiveData._CRI = 100;
  struct Case {
    float incCriDamage;
    int damage, critical;
  };
  // The factor is 1.5 plus _IncCRIDamage as a percentage, and the result is the whole critical
  // damage, not an extra on top. Ties round to even, so 10.5 falls while 13.5 rises.
  const std::vector<Case> cases = {
      {0, 7, 10},    // 10.5 -> 10
      {0, 9, 14},    // 13.5 -> 14
      {50, 7, 14},   // factor 2
      {10, 10, 16},  // factor 1.6
  };
  for (const Case& c : cases) {
    sure._PassiveData._IncCRIDamage = c.incCriDamage;
    EXPECT_EQ(MyUtil::GetCriticalDamage(sure, c.damage), c.critical) << c.damage << " " << c.incCriDamage;
  }
  // The last case left 10 here.
  sure._PassiveData._IncCRIDamage = 0;
  EXPECT_EQ(Seen([&] { return MyUtil::GetCriticalDamage(sure, 0); }), Span(1, 3)) << "the floor applies";

  CharData some;
  some._PassiveData._CRI = 50;
  // 0 is the answer for no critical hit and 14 is 13.5 rounded to even; at a chance of 50 both
  // must turn up and nothing else.
  EXPECT_EQ(Seen([&] { return MyUtil::GetCriticalDamage(some, 9); }), (std::set<int>{0, 14}));
}

TEST_F(DamageRules, NoCriticalChanceDrawsNothing) {
  for (float cri : {0.0f, -3.0f}) {
    CharData never;
    never._PassiveData._CRI = cri;
    // Seeding twice with the same number shows whether a draw was made: the number after the call
    // equals the first of a fresh sequence only if the call took none. A needless draw would shift
    // later rolls.
    engine::Random::InitState(99);
    EXPECT_EQ(MyUtil::GetCriticalDamage(never, 50), 0);
    const std::uint32_t next = engine::Random::Generator().NextUInt();
    engine::Random::InitState(99);
    EXPECT_EQ(next, engine::Random::Generator().NextUInt()) << cri;
  }
}

TEST_F(DamageRules, WhoMayHitWhom) {
  const std::vector<T> kinds = {T::Player, T::Monster, T::Hero, T::Boss, T::Pet, T::FreeForAll, T::RaidBoss};
  // Rows: attacker; columns: target, in the order of `kinds`.
  const std::vector<std::vector<int>> allowed = {
      {0, 1, 0, 1, 0, 1, 1},  // Player
      {1, 0, 0, 0, 0, 1, 1},  // Monster
      {0, 1, 0, 1, 0, 1, 1},  // Hero
      {1, 0, 1, 0, 0, 1, 1},  // Boss
      {1, 1, 1, 1, 0, 1, 1},  // Pet
      {1, 1, 1, 1, 0, 1, 1},  // FreeForAll
      {1, 1, 1, 1, 0, 1, 0},  // RaidBoss
  };
  // The target is the first argument and the attacker the second, while the table has attackers as
  // rows. The relation is not symmetric: a Hero may hit a Monster, but not the other way round.
  for (std::size_t a = 0; a < kinds.size(); ++a)
    for (std::size_t t = 0; t < kinds.size(); ++t)
      EXPECT_EQ(MyUtil::CheckHitTargetType(kinds[t], kinds[a]), allowed[a][t] == 1)
          << "attacker " << a << " target " << t;
}

struct TestUnit {
  MyCharType _Type;
};
// A second static type, so that attacker and target can be pointers to different classes.
struct TestMonster : TestUnit {};

TEST_F(DamageRules, UnitsNeverHitThemselvesOrNothing) {
  // FreeForAll may hit its own kind, so the refusal below, where one is both attacker and target,
  // comes from identity and not from the type table.
  TestUnit one{T::FreeForAll};
  TestUnit other{T::FreeForAll};
  TestUnit player{T::Player};
  TestUnit secondPlayer{T::Player};
  TestUnit monster{T::Monster};
  EXPECT_TRUE(MyUtil::CheckHitTarget(&other, &one));
  EXPECT_FALSE(MyUtil::CheckHitTarget(&one, &one));
  EXPECT_FALSE(MyUtil::CheckHitTarget(&secondPlayer, &player));
  EXPECT_TRUE(MyUtil::CheckHitTarget(&monster, &player));
  TestMonster orc{{T::Monster}};
  EXPECT_TRUE(MyUtil::CheckHitTarget(&player, &orc));
  EXPECT_FALSE(MyUtil::CheckHitTarget(&monster, &orc));
  // A bare nullptr has no pointee type to deduce from, so the template argument is written out.
  EXPECT_FALSE(MyUtil::CheckHitTarget<TestUnit>(nullptr, &player));
  EXPECT_FALSE(MyUtil::CheckHitTarget<TestUnit>(&monster, nullptr));
}

}  // namespace
}  // namespace qv
