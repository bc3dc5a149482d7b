/*
 * Pins the numbers that MyUtil derives from stats: the score of a stat bundle, of an item and of
 * the current character, the battle point, and the skill strength. An item's score builds on the
 * bundle score, and the character's score adds the level bundle to the worn items, so a change in
 * the bundle formula moves all three. The expected values depend on the shipped weights and table
 * rows quoted beside the cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat/CharSkillType.h"
#include "combat/Passive.h"
#include "core/MyUtil.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

class PowerScore : public BattleRecordTest {};

// Shipped weights: ATK 10, IncATK 10, DEF 8, IncDEF 8, MaxHP 0.5, IncMaxHP 0.5, CRI 20,
// ATKSpeed 100, IncSkillLv 50; _NoBuff_EquipmentValue 0.8.
TEST_F(PowerScore, BundleScores) {
  struct Case {
    const char* what;
    Passive bundle;
    float score;
  };
  // Takes a pointer to a member, so one helper fills either an int or a float field and leaves the
  // rest at their defaults.
  auto with = [](auto field, auto value) {
    Passive p;
    p.*field = value;
    return p;
  };
  Passive defence;
  defence._DEF = 5;
  defence._IncDEF = 5;
  // Each weighted term is rounded and the sum divided by 10: _ATK 5 gives 5 x 0.8 = 4, then 4 x 10
  // = 40, then 4.0. In double precision the _ATKSpeed product would fall just below 129.5 and
  // round to 129.
  const std::vector<Case> cases = {
      {"_MaxHP takes no part", with(&Passive::_MaxHP, 500), 0.0f},
      {"_IncMaxHP counts twice: 4 + 5", with(&Passive::_IncMaxHP, 10), 0.9f},
      {"_ATK scaled first: 4 x 10", with(&Passive::_ATK, 5), 4.0f},
      {"_ATK 3 scales to 2.4, rounded to 2", with(&Passive::_ATK, 3), 2.0f},
      {"_CRI 0.25 x 20", with(&Passive::_CRI, 0.25f), 0.5f},
      {"single precision: 1.295 x 100 is 129.5, rounded to 130", with(&Passive::_ATKSpeed, 1.295f), 13.0f},
      {"_IncSkillLv", with(&Passive::_IncSkillLv, 1), 5.0f},
      {"_DEF scaled, _IncDEF plain: 32 + 40", defence, 7.2f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MyUtil::GetUniquePointWithPassive(c.bundle), c.score) << c.what;
}

// A profile from the server may carry anything; each term stops at the 32-bit limit.
TEST_F(PowerScore, AbsurdStatsStillScore) {
  Passive absurd;
  absurd._ATK = std::numeric_limits<int>::max();
  absurd._IncMaxHP = std::numeric_limits<int>::min();
  // Times 20 this passes the largest float and becomes infinite, so the limit has to catch
  // infinity too.
  absurd._CRI = 3e38f;
  const float score = MyUtil::GetUniquePointWithPassive(absurd);
  EXPECT_TRUE(std::isfinite(score));
  // _ATK and _CRI terms at the limit (2^31 each), _IncMaxHP -858993472 and -1073741824.
  EXPECT_NEAR(score, 236223206.4f, 64.0f);
}

TEST_F(PowerScore, ItemScoresAddEnchantsAndCrystalsForEquipmentOnly) {
  auto weapon = Item("Weapon_000001", MyItemType::Weapon);
  weapon->_PassiveData._ATK = 40;  // 32 x 10 -> 32.0
  weapon->_EnchantATK = 3;         // 3 x 10 / 10 -> 3.0
  weapon->_AdditivePassive.resize(2);
  weapon->_AdditivePassive[1]._ItemCode = "Crystal_010101";
  weapon->_AdditivePassive[1]._Passive._CRI = 1;  // 2.0; the empty slot 0
  EXPECT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(weapon.get()), 37.0f);

  // The type is changed on a clone because the weapon itself is stocked and worn further down. As
  // a material it keeps its 32.0 but loses the 3.0 and the 2.0.
  auto stone = weapon->Clone();
  stone->_ItemType = MyItemType::Material;
  EXPECT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(stone.get()), 32.0f);
  EXPECT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(nullptr), 0.0f);

  // The current character's score: its level bundle plus its worn items; skins do not count.
  auto hero = Owned("Char_01", 5, {"Char_01_0", "Char_01_1", "Char_01_2"});
  // The key joins the character's code with level 5, the level given to Owned.
  const float level = MyUtil::GetUniquePointWithPassive(MyUtil::GetCharPassiveDB("Char_01_Lv5"));
  EXPECT_FLOAT_EQ(MyUtil::GetCurrentCharDataUniquePoint(), level);
  Stock(weapon, 21);
  Wear(*hero, MyItemType::Weapon, 21);
  Wear(*hero, MyItemType::Shield, 22);  // not in the inventory: 0
  EXPECT_FLOAT_EQ(MyUtil::GetCurrentCharDataUniquePoint(), level + 37.0f);
}

TEST_F(PowerScore, BattlePoint) {
  struct Case {
    int atk, incAtk, def, incDef, point;
  };
  // The cases fit s = 3 x (ATK + IncATK) + DEF + IncDEF and a point of s x s / 100: the first
  // gives 30 + 10 = 40, then 1600 / 100 = 16. Squaring makes a negative s count as positive. In
  // the last case both the sum and the square outgrow their integer types, and the result stays at
  // the int limit.
  const std::vector<Case> cases = {
      {10, 0, 10, 0, 16},  // s = 40
      {5, 5, 4, 6, 16},
      {7, 0, 0, 0, 4},  // 441 / 100
      {0, 0, 0, 0, 0},
      {-10, 0, 0, 0, 9},  // s = -30
      {2000000000, 2000000000, 0, 0, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    CharData hero;
    hero._PassiveData._ATK = c.atk;
    hero._PassiveData._IncATK = c.incAtk;
    hero._PassiveData._DEF = c.def;
    hero._PassiveData._IncDEF = c.incDef;
    EXPECT_EQ(MyUtil::ConvertBattlePoint(hero), c.point) << c.atk;
  }
}

// Skill rows: "Item_000050" 3, "Item_000051" 1.5, "Item_000052" 2.
TEST_F(PowerScore, SkillStrength) {
  EXPECT_FLOAT_EQ(MyUtil::GetSkillValueWithIncSkillLv(CharSkillType::OneShot, 0), 3.0f);
  // Each level adds 0.2 to the row's value: 3 x 0.2 + 1.5 = 2.1 here, and 5 x 0.2 + 2 = 3 below.
  EXPECT_FLOAT_EQ(MyUtil::GetSkillValueWithIncSkillLv(CharSkillType::AtkSpeedUp, 3), 3.0f * 0.2f + 1.5f);
  EXPECT_FLOAT_EQ(MyUtil::GetSkillValueWithIncSkillLv(CharSkillType::ChainAttack, 5), 3.0f);
  EXPECT_FLOAT_EQ(MyUtil::GetSkillValueWithIncSkillLv(static_cast<CharSkillType>(3), 5), 0.0f);

  EXPECT_EQ(MyUtil::GetCharSkillLv(), 0) << "no character yet";
  auto hero = Owned("Char_01", 1, {"Char_01_0"});
  // The character's own level is 1, so the 2 expected next can come only from this bonus.
  hero->_PassiveData._IncSkillLv = 2;
  EXPECT_EQ(MyUtil::GetCharSkillLv(), 2);
}

}  // namespace
}  // namespace qv
