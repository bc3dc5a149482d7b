/*
 * Checks a bundle of eighteen stats as a plain value: how it is built, scaled, added, subtracted,
 * cloned and written as JSON, and how stat kinds convert to and from their names. The cases need
 * no scene and are independent of one another; most of them start from Sample, whose fields all
 * differ, so that two swapped fields would show.
 */
#include <gtest/gtest.h>

#include "combat/AdditivePassive.h"
#include "combat/Passive.h"
#include "combat/PassiveType.h"
#include "core/RecordJson.h"

namespace {

using qv::Passive;

// The whole part of a value is its place in the argument list, so 9.5 is the ninth argument. A
// failed comparison thus tells which field was read instead.
Passive Sample() {
  return Passive(1, 2, 3, 4, 5.5f, 6.5f, 7, 8, 9.5f, 10.5f, 11.5f, 12.5f, 13, 14.5f, 15, 16.5f, 17.5f, 18);
}

TEST(Passive, ConstructorTakesTheFieldsInDeclarationOrder) {
  Passive p = Sample();
  EXPECT_EQ(p._ATK, 1);
  EXPECT_EQ(p._IncMaxHP, 4);
  EXPECT_EQ(p._CRI, 6.5f);
  EXPECT_EQ(p._IncDEF, 8);
  EXPECT_EQ(p._IncCoin, 12.5f);
  EXPECT_EQ(p._BossAddDamage, 13);
  EXPECT_EQ(p._DoubleDamage, 15.0f);
  EXPECT_EQ(p._Miss, 17.5f);
  EXPECT_EQ(p._IncSkillLv, 18);
  EXPECT_EQ(Passive{}, Passive(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(Passive, ScalingRoundsIntegerStatsAndDoubleDamageHalfToEven) {
  struct Case {
    int atk;
    float f;
    int expected;
  };
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 12.5 gives 12 and -2.5 gives -2. The
  // last row would overflow and stops at the largest 32-bit value.
  const Case cases[] = {{5, 0.5f, 2},
                        {7, 0.5f, 4},
                        {-5, 0.5f, -2},
                        {3, 0.5f, 2},
                        {1, 0.5f, 0},
                        {10, 1.25f, 12},
                        {2147483647, 2.0f, 2147483647}};
  for (const Case& c : cases) {
    Passive p;
    p._ATK = c.atk;
    p._IncSkillLv = c.atk;
    EXPECT_EQ((p * c.f)._ATK, c.expected) << c.atk << " * " << c.f;
    EXPECT_EQ((p * c.f)._IncSkillLv, c.expected);
  }
  Passive p;
  p._DoubleDamage = 3;
  p._CRI = 3;
  p._MoveSpeed = 0.1f;
  Passive half = p * 0.5f;
  // _DoubleDamage is a float that is still rounded to a whole number, so 1.5 becomes 2, while _CRI
  // keeps its 1.5.
  EXPECT_EQ(half._DoubleDamage, 2.0f);
  EXPECT_EQ(half._CRI, 1.5f);
  EXPECT_EQ(half._MoveSpeed, 0.1f * 0.5f);
}

TEST(Passive, SumAndDifferenceAreNewBundlesFieldByField) {
  Passive a = Sample();
  Passive zero = a - a;
  EXPECT_EQ(zero, Passive{});
  Passive same = a + Passive{};
  EXPECT_EQ(same, a);
  // Writing to the sum must leave its operand alone, which would fail if adding a zero bundle
  // handed back the same storage.
  same._ATK = 100;
  EXPECT_EQ(a._ATK, 1);
  Passive twice = a + a;
  EXPECT_EQ(twice._MaxHP, 6);
  EXPECT_EQ(twice._Penetration, 33.0f);
  Passive big;
  big._DEF = 2147483647;
  Passive one;
  one._DEF = 1;
  // Sums wrap around at the limit, unlike scaling, which stops there.
  EXPECT_EQ((big + one)._DEF, -2147483647 - 1) << "wraps like a 32-bit integer";
}

TEST(Passive, ClonesAreIndependent) {
  Passive a = Sample();
  Passive b = a.Clone();
  b._ATK = 99;
  EXPECT_EQ(a._ATK, 1);
  EXPECT_EQ(b._DEF, 2);

  qv::AdditivePassive slot;
  slot._ItemCode = "Crystal_000001";
  slot._Passive = Sample();
  qv::AdditivePassive copy = slot.Clone();
  copy._ItemCode = "Crystal_000002";
  // The bundle inside the slot must be copied too, so this write may not reach the original.
  copy._Passive._Miss = 0;
  EXPECT_EQ(slot._ItemCode, "Crystal_000001");
  EXPECT_EQ(slot._Passive._Miss, 17.5f);
}

TEST(Passive, JsonFormHasThe18FieldsInOrder) {
  // The field order is part of the expected text, so moving a field in the record breaks this
  // comparison. Floats keep a decimal even when whole, as 15.0 shows.
  EXPECT_EQ(qv::RecordJson::Dump(Sample()),
            R"({"_ATK":1,"_DEF":2,"_MaxHP":3,"_IncMaxHP":4,"_ATKSpeed":5.5,"_CRI":6.5,)"
            R"("_IncATK":7,"_IncDEF":8,"_MoveSpeed":9.5,"_IncMoveSpeed":10.5,)"
            R"("_IncCRIDamage":11.5,"_IncCoin":12.5,"_BossAddDamage":13,)"
            R"("_DecBulletDamage":14.5,"_DoubleDamage":15.0,"_Penetration":16.5,)"
            R"("_Miss":17.5,"_IncSkillLv":18})");
  EXPECT_TRUE(
      qv::RecordJson::Dump(qv::AdditivePassive{}).starts_with(R"({"_ItemCode":"","_Passive":{"_ATK":0,)"));
}

TEST(PassiveType, NamesConvertBothWaysByExactName) {
  EXPECT_EQ(qv::PassiveTypeName(qv::PassiveType::ATK), "ATK");
  EXPECT_EQ(qv::PassiveTypeName(qv::PassiveType::HP), "HP");
  EXPECT_EQ(qv::PassiveTypeName(qv::PassiveType::IncMoveSpeed), "IncMoveSpeed");
  // 18 is one past the last kind and gives an empty name instead of reading beyond the names.
  EXPECT_EQ(qv::PassiveTypeName(static_cast<qv::PassiveType>(18)), "");
  for (int i = 0; i < 18; ++i) {
    auto type = static_cast<qv::PassiveType>(i);
    EXPECT_EQ(qv::PassiveTypeFromName(qv::PassiveTypeName(type)), type);
  }
  EXPECT_EQ(qv::PassiveTypeFromName("DecBulletDamage"), qv::PassiveType::DecBulletDamage);
  // Lookup is exact: the case must match, and the underscore that starts the record's field names
  // is not part of a kind's name.
  EXPECT_EQ(qv::PassiveTypeFromName("atk"), std::nullopt);
  EXPECT_EQ(qv::PassiveTypeFromName("_ATK"), std::nullopt);
}

}  // namespace
