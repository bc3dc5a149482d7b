/*
 * Tests the gacha draw without its screen, by calling the static factor and draw functions
 * directly. Table copies stand in for the shipped configuration and pool while a test changes a
 * row, and the drawn items are then checked for quality, blessing and count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/random/Random.h"
#include "items/MyItemType.h"
#include "shops/GachaMainUI.h"
#include "tables/Config_Db.h"
#include "tables/Gacha_Db.h"
#include "tables/TableRegistry.h"
#include "tests/core/OwnerFixture.h"
#include "tests/tables/ContentTables.h"

namespace {

using qv::GachaMainUI;
using qv::TableCopy;

class GachaDrawTest : public coretest::OwnerTest {};

TEST_F(GachaDrawTest, TheRollFactorsArePaidOneHundredthHigherAndHeldWithinTheRange) {
  struct Case {
    float v, paid, bonus;
  };
  // Both factors are hundredths held between 0 and 1, and the paid one adds 1 first: 50 gives
  // 51/100 and 50/100, while -3 gives -2/100, held at 0.
  for (const Case& c : {Case{50, 0.51f, 0.50f}, Case{99, 1.00f, 0.99f}, Case{100, 1.0f, 1.0f},
                        Case{250, 1.0f, 1.0f}, Case{0, 0.01f, 0.0f}, Case{-3, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.v);
    EXPECT_FLOAT_EQ(GachaMainUI::PaidFactor(c.v), c.paid);
    EXPECT_FLOAT_EQ(GachaMainUI::BonusFactor(c.v), c.bonus);
  }
}

TEST_F(GachaDrawTest, PaidEquipmentRollsInTheUpperHalfFullyBlessed) {
  TableCopy<qv::Config_Db> config(*qv::TableRegistry::_Config_DB);
  config.Row(0)._GachaEquipment_Range = "50~99";
  const int blessing = config.Row(0)._MaxBuffCount;
  // A fixed seed makes the 200 draws repeatable.
  engine::Random::InitState(7);
  const std::vector<std::shared_ptr<qv::ItemData>> items = GachaMainUI::DrawItems(200);
  ASSERT_EQ(items.size(), 200u);
  for (const auto& item : items) {
    SCOPED_TRACE(item->_ItemCode);
    ASSERT_TRUE(qv::IsEquipment(item->_ItemType));
    const float quality = qv::MyUtil::GetLevelRangeWithItemData(*item);
    // A range of 50 to 99 gives paid factors from 0.51 to 1.00, which lie inside these bounds.
    EXPECT_GE(quality, 0.5f);
    EXPECT_LE(quality, 1.0f);
    EXPECT_EQ(item->_BuffPoint, blessing);
  }
}

TEST_F(GachaDrawTest, ACrystalKeepsItsOwnBlessingAndACodeWithoutARowRefusesTheWholeDraw) {
  const qv::Gacha_Db& shipped = *qv::TableRegistry::_Gacha_DB;
  ASSERT_EQ(&shipped.Rows[0], shipped.GetRow("Gacha_010001"));
  {
    // The inner scope ends this copy before the second one is made from the shipped table.
    TableCopy<qv::Gacha_Db> pool(shipped, 1);
    pool.Row(0)._Get_ItemCode = "Crystal_010103";
    const auto items = GachaMainUI::DrawItems(3);
    ASSERT_EQ(items.size(), 3u);
    const auto made = qv::MyUtil::MakeNewItemData("Crystal_010103", 0.5f);
    // The expected blessing comes from a crystal made outside the draw, not from the configured
    // maximum that equipment gets.
    for (const auto& item : items) EXPECT_EQ(item->_BuffPoint, made->_BuffPoint);
  }
  TableCopy<qv::Gacha_Db> pool(shipped, 1);
  pool.Row(0)._Get_ItemCode = "Weapon_999999";
  // One code that makes no item empties the whole result instead of shortening it.
  EXPECT_TRUE(GachaMainUI::DrawItems(10).empty());
  EXPECT_TRUE(Logs().Contains("makes no item; the draw is refused and nothing is charged"));
  EXPECT_TRUE(GachaMainUI::DrawItems(0).empty());
}

}  // namespace
