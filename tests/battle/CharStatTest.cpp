/*
 * Checks how MyUtil turns a level row, owned skins and worn items into a character's stat bundle.
 * The tests put characters and items into the fixture's record, call SetCharStat or
 * ReloadCharStat, and read the result from the same character object. SetCharStat builds the
 * bundle but leaves _HP at the level's base; the reload that follows rebuilds the bundle and heals
 * up to GetMaxHP. Two smaller tests go straight to the sources of the bundle: the reduced main
 * stat of an item, and the level and skin rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Passive.h"
#include "core/MyUtil.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

class CharStat : public BattleRecordTest {};

// Char_01 at level 5: ATK 28, DEF 9, MaxHP 246, ATKSpeed 1.02, MoveSpeed 5.04; level 5 unlocks
// IncMaxHP 40. Skin Char_01_1 gives IncMaxHP 80, Char_01_2 IncATK 8. The shipped
// _NoBuff_EquipmentValue is 0.8 and _Default_CharMaxLv 30.
TEST_F(CharStat, LevelSkinsAndWornItemsMakeTheBundle) {
  auto hero = Owned("Char_01", 5, {"Char_01_0", "Char_01_1", "Char_01_2"});
  hero->_CurrentSkinIndex = 0;  // the bonuses of all three count, whichever is worn

  auto weapon = Stock(Item("Weapon_000001", MyItemType::Weapon), 11);
  weapon->_BuffPoint = 1;  // blessed: counts in full
  weapon->_PassiveData._ATK = 40;
  weapon->_PassiveData._CRI = 2.5f;
  weapon->_EnchantATK = 6;
  // Slot 0 keeps its default values: it adds nothing, and it must not end the walk before slot 1
  // is reached.
  weapon->_AdditivePassive.resize(2);
  weapon->_AdditivePassive[1]._ItemCode = "Crystal_010101";
  weapon->_AdditivePassive[1]._Passive._IncATK = 3;
  weapon->_AdditivePassive[1]._Passive._Miss = 1.5f;
  auto shield = Stock(Item("Shield_000001", MyItemType::Shield), 12);
  shield->_PassiveData._DEF = 10;  // unblessed: 8
  shield->_EnchantDEF = 2;
  auto ring = Stock(Item("Accessori_000001", MyItemType::Accessori), 13);
  ring->_PassiveData._IncMaxHP = 50;  // unblessed: 40
  ring->_EnchantMaxHP = 20;
  Wear(*hero, MyItemType::Weapon, 11);
  Wear(*hero, MyItemType::Shield, 12);
  Wear(*hero, MyItemType::Accessori, 999);  // gone from the inventory: nothing
  // Worn after the missing accessory, so a lookup that gives up at the first unknown id would lose
  // the ring's 40 and 20.
  Wear(*hero, MyItemType::Accessori, 13);

  MyUtil::SetCharStat(hero.get(), "Char_01_Lv5");
  const Passive& p = hero->_PassiveData;
  // The terms are level row, enchant and main stat: 74 in all. An enchant counts in full even on
  // an unblessed item: the shield gives 2 beside the 8 left of its 10.
  EXPECT_EQ(p._ATK, 28 + 6 + 40);
  EXPECT_EQ(p._DEF, 9 + 2 + 8);
  EXPECT_EQ(p._MaxHP, 246);
  EXPECT_EQ(p._IncMaxHP, 40 + 80 + 20 + 40);
  EXPECT_EQ(p._IncATK, 8 + 3);
  EXPECT_FLOAT_EQ(p._CRI, 2.5f);
  EXPECT_FLOAT_EQ(p._Miss, 1.5f);
  EXPECT_FLOAT_EQ(p._ATKSpeed, 1.02f);
  EXPECT_FLOAT_EQ(p._MoveSpeed, 5.04f);
  EXPECT_EQ(hero->_HP, 246) << "the level's base hit points until the reload";
  EXPECT_EQ(hero->_SkillSlot, 1);
  EXPECT_EQ(hero->_Equip_Skill, std::vector<std::string>{"Item_000050"});
  EXPECT_EQ(weapon->_PassiveData._ATK, 40) << "the item itself is not changed";

  // A copy, because p refers to the live bundle that the reload writes; comparing with p would
  // compare it with itself.
  const Passive built = p;
  MyUtil::ReloadCharStat();
  // 180 is the sum of _IncMaxHP from above, which only now reaches the hit points.
  EXPECT_EQ(hero->_HP, 246 + 180);
  EXPECT_EQ(MyUtil::GetMaxHP(*hero), 426);
  EXPECT_EQ(hero->_PassiveData, built) << "a reload rebuilds the same bundle";
}

TEST_F(CharStat, WornMainStatCountsReducedOnceTheBlessingIsUsedUp) {
  struct Case {
    const char* stat;
    int value, buffPoint, counted;
  };
  // Without blessing, the value times 0.8 is rounded, and if that gives the value back, one is
  // taken off: 3 becomes 2.4 and then 2, while 2 becomes 1.6, rounds to 2 and ends as 1. Zero
  // stays zero and does not fall to -1.
  const std::vector<Case> cases = {
      {"ATK", 10, 1, 10},    {"ATK", 10, 0, 8},       {"ATK", 3, 0, 2},  {"DEF", 5, 0, 4},
      {"DEF", 2, 0, 1},       // 1.6 rounds back to 2: one is lost anyway
      {"IncMaxHP", 1, 0, 0},  // 0.8 rounds back to 1: one is lost anyway
      {"IncMaxHP", 0, 0, 0}, {"IncMaxHP", 50, 0, 40}, {"CRI", 10, 1, 0}, {"MaxHP", 10, 1, 0},
  };
  for (const Case& c : cases) {
    ItemData item;
    item._BuffPoint = c.buffPoint;
    // The five fields get the same number, so the 0 expected for CRI and MaxHP comes from the
    // stat's name and not from an empty field.
    item._PassiveData._ATK = c.value;
    item._PassiveData._DEF = c.value;
    item._PassiveData._IncMaxHP = c.value;
    item._PassiveData._CRI = static_cast<float>(c.value);
    item._PassiveData._MaxHP = c.value;
    EXPECT_EQ(MyUtil::GetItemPassiveValue(c.stat, item), c.counted) << c.stat << " " << c.value;
  }
}

TEST_F(CharStat, ReloadKeepsCapAndExperienceRules) {
  struct Case {
    int maxLv, level, exp;
    int maxLvAfter, expAfter;
  };
  const int cap = MyUtil::GetConfigDB()->_Default_CharMaxLv;
  const std::vector<Case> cases = {
      {0, 5, 100, cap, 100},               // a loaded record without a cap gets the default
      {cap - 1, cap - 1, 50, cap, 50},     // raised first, so the level is no longer at the cap
      {cap, cap, 77, cap, 0},              // at the cap: no experience
      {cap + 5, cap + 5, 12, cap + 5, 0},  // an evolved cap is kept
      {cap + 5, cap, 12, cap + 5, 12},
  };
  for (const Case& c : cases) {
    auto hero = Owned("Char_02", c.level, {"Char_02_0"});
    hero->_MaxLv = c.maxLv;
    hero->_Exp = c.exp;
  }
  // One reload handles the whole roster. The characters were added in the order of the cases, so
  // index i below finds the record of case i.
  MyUtil::ReloadCharStat();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CharData& hero = *Record()._CharList[i];
    EXPECT_EQ(hero._MaxLv, cases[i].maxLvAfter) << i;
    EXPECT_EQ(hero._Exp, cases[i].expAfter) << i;
    EXPECT_EQ(hero._HP, MyUtil::GetMaxHP(hero)) << "healed to full";
    EXPECT_GT(hero._HP, 0);
  }
}

TEST_F(CharStat, MissingCharacterOrRowChangesNothing) {
  MyUtil::SetCharStat(nullptr, "Char_01_Lv5");
  auto hero = Owned("Char_01", 5, {"Char_01_0"});
  // Values unlike those of the level 5 row, so even a partial write before the row lookup fails
  // would show.
  hero->_PassiveData._ATK = 123;
  hero->_HP = 7;
  hero->_Equip_Skill = {"Item_000051"};
  MyUtil::SetCharStat(hero.get(), "Char_01_Lv999");
  EXPECT_EQ(hero->_PassiveData._ATK, 123);
  EXPECT_EQ(hero->_HP, 7);
  EXPECT_EQ(hero->_Equip_Skill, std::vector<std::string>{"Item_000051"});
  EXPECT_EQ(Logs().Count("Char_01_Lv999 is not a member of the rowIds enumeration."), 1);
}

// Levels 4 and 5 lie on the two sides of the unlock: the 40 must be absent at 4 and present at 5.
TEST_F(CharStat, LevelBundleCarriesEveryUnlockUpToTheLevel) {
  const Passive lv4 = MyUtil::GetCharPassiveDB("Char_01_Lv4");
  EXPECT_EQ(lv4._ATK, 25);
  EXPECT_EQ(lv4._IncMaxHP, 0);
  const Passive lv5 = MyUtil::GetCharPassiveDB("Char_01_Lv5");
  EXPECT_EQ(lv5._IncMaxHP, 40);
  EXPECT_EQ(lv5._ATK, 28);
  const Passive lv0 = MyUtil::GetCharPassiveDB("Char_01_Lv0");
  EXPECT_EQ(lv0, Passive()) << "no row: an empty bundle";
  const Passive skin = MyUtil::GetSkinPassive("Char_01_1");
  EXPECT_EQ(skin._IncMaxHP, 80);
  EXPECT_EQ(skin._MaxHP, 0);
}

}  // namespace
}  // namespace qv
