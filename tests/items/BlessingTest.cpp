/*
 * Checks the blessing points on worn equipment: what renewal costs, when all worn pieces count as
 * blessed, how automatic renewal spends coins and how the points wear down. It also covers the
 * points a crafted piece starts with and the stamina a craft uses. Pieces are written straight
 * into the record's inventory and tied to heroes by entry id, which lets tests add references
 * whose item does not exist. Tests that change shared table rows keep a copy and put it back at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/storage/Prefs.h"
#include "items/EquipItemData.h"
#include "items/ItemEffects.h"
#include "items/MyItemType.h"
#include "tables/BlackSmith_Db.h"
#include "tables/Config_Db.h"
#include "tables/Gacha_Db.h"
#include "tests/core/OwnerFixture.h"

namespace {

using qv::ItemData;
using qv::MyItemType;
using qv::MyUtil;

// Works on the record alone, without loading the blacksmith scene.
class BlessingTest : public coretest::OwnerTest {
 protected:
  // A worn weapon scoring one point per _IncATK; enchants add 1, 0.8 and 0.05 points each.
  std::shared_ptr<ItemData> Wear(qv::CharData& hero, int buffPoint, int incAtk = 10) {
    auto entry = std::make_shared<qv::InventoryData>();
    entry->_ItemData->_ItemCode = "Weapon_000001";
    entry->_ItemData->_ItemType = MyItemType::Weapon;
    entry->_ItemData->_PassiveData._IncATK = incAtk;
    entry->_ItemData->_BuffPoint = buffPoint;
    entry->_Count = 1;
    // Ids count up from 700, which keeps them apart from the 99, 4242 and 31337 that tests use for
    // missing items.
    entry->_UniqueId = nextId_++;
    Record()._Inventory.push_back(entry);
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_UniqueId = entry->_UniqueId;
    hero._Equip_Item.push_back(equip);
    return entry->_ItemData;
  }
  static int MaxBuff() { return MyUtil::GetConfigDB()->_MaxBuffCount; }
  // Counts the renewal effects and destroys each one found, so a second call reports only those
  // created since. The loop ends because Find no longer returns a destroyed effect.
  static int Effects() {
    int n = 0;
    while (engine::GameObject* effect = engine::GameObject::Find("AutoBuff_Effect_UI(Clone)")) {
      engine::Destroy(effect);
      ++n;
    }
    return n;
  }
  int nextId_ = 700;
};

TEST_F(BlessingTest, RenewalCostFollowsTheScore) {
  auto item = std::make_shared<ItemData>();
  item->_ItemType = MyItemType::Weapon;
  item->_PassiveData._IncATK = 120;
  item->_EnchantDEF = 4;
  item->_EnchantMaxHP = 4;
  // 120 for the attack, 4 x 0.8 = 3.2 and 4 x 0.05 = 0.2 for the enchants, 123.4 in all.
  ASSERT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(item.get()), 123.4f);
  EXPECT_EQ(MyUtil::GetEquipItemBuffCost(*item), 740);
  item = std::make_shared<ItemData>();
  item->_PassiveData._IncATK = 10;
  ASSERT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(item.get()), 10.0f);
  EXPECT_EQ(MyUtil::GetEquipItemBuffCost(*item), 100);
}

TEST_F(BlessingTest, StateNeedsEveryWornPieceBlessedPassingOverGoneOnes) {
  EXPECT_TRUE(MyUtil::GetEquipItemBuffState());  // no heroes
  auto first = AddChar(1, 40);
  auto second = AddChar(1, 40);
  Wear(*first, 5);
  auto used = Wear(*second, 20);
  EXPECT_TRUE(MyUtil::GetEquipItemBuffState());
  // One worn piece at zero is enough to turn the state false, even though it belongs to the second
  // hero.
  used->_BuffPoint = 0;
  EXPECT_FALSE(MyUtil::GetEquipItemBuffState());
  used->_BuffPoint = 1;
  auto gone = std::make_shared<qv::EquipItemData>();
  gone->_UniqueId = 99;
  second->_Equip_Item.push_back(gone);
  EXPECT_TRUE(MyUtil::GetEquipItemBuffState()) << "a reference whose item has gone is passed over";
  // With the missing reference still in place, an unblessed piece must be noticed again; passing
  // over one must not end the check with a yes.
  used->_BuffPoint = 0;
  EXPECT_FALSE(MyUtil::GetEquipItemBuffState());
}

TEST_F(BlessingTest, AutomaticRenewalPaysWhatItCan) {
  qv::ItemEffects::RegisterTemplates();
  auto hero = AddChar(1, 40);
  // The unaffordable piece and the missing one come before the cheap one, so renewal has to skip
  // both and carry on to reach it.
  auto dear = Wear(*hero, 0, 120);  // 720 coins
  auto gone = std::make_shared<qv::EquipItemData>();
  gone->_UniqueId = 4242;
  hero->_Equip_Item.push_back(gone);
  auto cheap = Wear(*hero, 0, 10);  // 100 coins
  auto blessed = Wear(*hero, 3);
  Record()._Coin = 150;

  // Without the setting, renewal counts as switched off and nothing may change.
  MyUtil::SetAutoEquipItemBuff();  // "AutoBuff" absent
  EXPECT_EQ(cheap->_BuffPoint, 0);
  EXPECT_EQ(Record()._Coin, 150);
  EXPECT_EQ(Effects(), 0);

  engine::Prefs::SetInt("AutoBuff", 1);
  MyUtil::SetAutoEquipItemBuff();
  EXPECT_EQ(dear->_BuffPoint, 0);
  EXPECT_EQ(cheap->_BuffPoint, MaxBuff());
  EXPECT_EQ(blessed->_BuffPoint, 3);
  // 150 coins cannot pay 720 but do pay 100, leaving 50. The piece with 3 points left is not
  // topped up.
  EXPECT_EQ(Record()._Coin, 50);
  EXPECT_EQ(Effects(), 1);

  MyUtil::SetAutoEquipItemBuff();  // nothing left it can pay for
  EXPECT_EQ(Effects(), 0);
  // Preferences are shared, so the key is removed for the tests that follow.
  engine::Prefs::DeleteKey("AutoBuff");
}

TEST_F(BlessingTest, WearDownTakesElevenToTwentyPoints) {
  std::vector<std::shared_ptr<qv::CharData>> heroes = {AddChar(1, 40), AddChar(1, 40), AddChar(1, 40)};
  std::vector<std::shared_ptr<ItemData>> items;
  for (auto& hero : heroes) items.push_back(Wear(*hero, 15));
  auto empty = Wear(*heroes[0], 0);
  auto gone = std::make_shared<qv::EquipItemData>();
  gone->_UniqueId = 31337;
  // The missing reference goes first, so the hero's real pieces are reached only if it is skipped.
  heroes[0]->_Equip_Item.insert(heroes[0]->_Equip_Item.begin(), gone);

  // With three heroes, 3 and -1 lie just outside the valid indices and must touch nobody.
  for (int index : {3, -1}) MyUtil::EquipItemBuffDown(index);
  for (auto& item : items) EXPECT_EQ(item->_BuffPoint, 15);
  for (int index = 0; index < 3; ++index) {
    MyUtil::EquipItemBuffDown(index);
    for (int other = 0; other < 3; ++other) {
      const int points = items[static_cast<std::size_t>(other)]->_BuffPoint;
      if (other <= index) {
        // 15 less 11 leaves 4, and a loss of 15 or more stops at 0, hence the range 0 to 4. Heroes
        // after the index keep 15.
        EXPECT_GE(points, 0);
        EXPECT_LE(points, 4);
      } else {
        EXPECT_EQ(points, 15);
      }
    }
  }
  EXPECT_EQ(empty->_BuffPoint, 0);

  for (auto& item : items) item->_BuffPoint = 40;
  Record()._CurrentCharIndex = 1;
  // A bool selects another overload: false wears down only the current hero, here index 1, and
  // true wears down all of them. From 40 points, a loss of 11 to 20 leaves 20 to 29.
  MyUtil::EquipItemBuffDown(false);
  EXPECT_EQ(items[0]->_BuffPoint, 40);
  EXPECT_GE(items[1]->_BuffPoint, 20);
  EXPECT_LE(items[1]->_BuffPoint, 29);
  MyUtil::EquipItemBuffDown(true);
  // Only the upper bound is checked, since the second hero's piece has now been worn down twice.
  for (auto& item : items) EXPECT_LE(item->_BuffPoint, 29);
}

TEST_F(BlessingTest, CraftedPiecesRollAtThePoolsPointAndStartBlessed) {
  auto& gacha = *qv::TableRegistry::_Gacha_DB;
  const std::vector<qv::Gacha_DbRow> saved = gacha.Rows;
  // Rows and rowNames run in parallel, so an index found by name prefix addresses the matching
  // row. Every row of the pool gets the same entry, which makes the draw certain.
  auto setPool = [&](const std::string& entry) {
    for (std::size_t i = 0; i < gacha.Rows.size(); ++i)
      if (std::string(gacha.rowNames[i]).rfind("MakeEquipment_01", 0) == 0)
        gacha.Rows[i]._Get_ItemCode = entry;
  };
  setPool("50");
  // Entries are percentages: "50" gives 0.5 and "1~1" gives 0.01.
  for (int draw = 0; draw < 5; ++draw) EXPECT_FLOAT_EQ(MyUtil::GetMakeItemNormalRange(), 0.5f);
  setPool("1~1");
  EXPECT_FLOAT_EQ(MyUtil::GetMakeItemNormalRange(), 0.01f);
  setPool("0~100");
  auto crafted = MyUtil::MakeBlackSmithItemData("Weapon_000012");
  ASSERT_TRUE(crafted);
  EXPECT_EQ(crafted->_BuffPoint, MaxBuff());
  EXPECT_EQ(crafted->_AdditivePassive.size(), 1u);
  EXPECT_FALSE(MyUtil::MakeBlackSmithItemData("Weapon_999999"));
  gacha.Rows = saved;
}

TEST_F(BlessingTest, CraftRollSpendsStaminaOncePerSuccess) {
  auto& smith = Record()._MyBlackSmith;
  smith._Level = 1;
  smith._Stamina = 1;
  // With one stamina left the craft succeeds and uses it up, bringing stamina to 0.
  EXPECT_TRUE(MyUtil::CheckBlackSmithMake());
  EXPECT_EQ(smith._Stamina, 0);

  auto& table = *qv::TableRegistry::_BlackSmith_DB;
  const std::vector<qv::BlackSmith_DbRow> saved = table.Rows;
  // Rows[0] must be the row of level 1, the smith's level here. With stamina gone the table's
  // chance decides: 0 never succeeds and 100 does, without taking stamina below 0.
  table.Rows[0]._Make_Probability = 0;
  for (int craft = 0; craft < 20; ++craft) EXPECT_FALSE(MyUtil::CheckBlackSmithMake());
  table.Rows[0]._Make_Probability = 100;
  EXPECT_TRUE(MyUtil::CheckBlackSmithMake());
  EXPECT_EQ(smith._Stamina, 0);
  table.Rows = saved;
}

}  // namespace
