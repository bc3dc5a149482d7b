/*
 * Checks how the secret shop turns its table into a stock: a weight becomes a number of pool
 * entries, a restock draws different item codes from that pool, and price and count are looked up
 * by item code. The fixture puts a copy of the table in place for each test, and Row edits the
 * table the registry points to. Tests that draw set the random state first, so their results
 * repeat from run to run. The last test checks the loaded content itself instead of edited rows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "shops/ShopReaders.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/SecretShop_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class SecretShopDb : public testing::ContentTables {
 protected:
  // The base must run first, because the copy is made from the table the registry then points to.
  void SetUp() override {
    testing::ContentTables::SetUp();
    rows_ = std::make_unique<TableCopy<SecretShop_Db>>(*TableRegistry::_SecretShop_DB);
  }
  void TearDown() override { rows_.reset(); }
  // A row of the test's own copy of the table, free to change.
  SecretShop_DbRow& Row(int number) {
    // Numbers count from 1, so Row(3) is Rows[2]. The registry is read at each call and nothing
    // checks the range.
    return TableRegistry::_SecretShop_DB->Rows[static_cast<size_t>(number - 1)];
  }

 private:
  std::unique_ptr<TableCopy<SecretShop_Db>> rows_;
};

TEST(SecretShopEntries, WeightTimesHundredInSinglePrecisionTruncated) {
  // The product is rounded to a float before it is cut: 0.53f times 100 is just below 53 and gives
  // 52, while 2.3f times 100 rounds to exactly 230. Negative and NaN weights must give 0, since
  // converting NaN to an integer is undefined.
  const std::vector<std::pair<float, int>> cases = {{0.02f, 2},
                                                    {0.015f, 1},
                                                    {0.01f, 1},
                                                    {0.009f, 0},
                                                    {0.29f, 29},
                                                    {0.53f, 52},
                                                    {2.3f, 230},
                                                    {1.0f, 100},
                                                    {0.0f, 0},
                                                    {-1.0f, 0},
                                                    {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [weight, entries] : cases)
    EXPECT_EQ(ShopReaders::SecretShopEntryCount(weight), entries) << weight;
}

TEST_F(SecretShopDb, PriceAndCountComeFromTheFirstRowThatSellsTheCode) {
  // Two rows sell the same code, so the answer must be 10 and 4 from row 3, not 50 and 9 from row
  // 7.
  Row(3)._ItemCode = Row(7)._ItemCode = "Item_000049";
  Row(3)._CostType = "Cash";
  Row(3)._Cost = 10;
  Row(3)._ItemCount = 4;
  Row(7)._Cost = 50;
  Row(7)._ItemCount = 9;
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetSecretShopGoodsCost("Item_000049"), 10);
  EXPECT_EQ(MyUtil::GetSecretShopGoodsCount("Item_000049"), 4);
  EXPECT_TRUE(capture.Lines().empty());
  // Only the exact word is a cash price; anything else is paid in tickets.
  for (const char* type : {"cash", "CASH", "", "Ticket"}) {
    // The sign carries the currency: a cost of 10 is returned as 10 for cash and as -10 for
    // tickets.
    Row(3)._CostType = type;
    EXPECT_EQ(MyUtil::GetSecretShopGoodsCost("Item_000049"), -10) << type;
  }
  Row(3)._Cost = 0;
  EXPECT_EQ(MyUtil::GetSecretShopGoodsCost("Item_000049"), 0);
  // A code no row sells.
  EXPECT_EQ(MyUtil::GetSecretShopGoodsCost("Item_999999"), 99999);
  // An unknown code has a fallback price of 99999 and a fallback count of 1.
  EXPECT_EQ(MyUtil::GetSecretShopGoodsCount("Item_999999"), 1);
  // The search ends by asking for the key after the last of the 38 rows. Each of the two failed
  // lookups logs that once; the successful ones above stop earlier and log nothing.
  EXPECT_EQ(capture.Count("SecretShop_Item_39 is not a member of the rowIds enumeration."), 2);
}

TEST_F(SecretShopDb, AStockHoldsTheGoodsCountOfDifferentCodes) {
  const int goods = MyUtil::GetConfigDB()->_SecretShop_Goods_Count;
  ASSERT_GT(goods, 0);
  // Set once outside the loop, so the 50 restocks draw from one continuing random sequence.
  engine::Random::InitState(5);
  for (int restock = 0; restock < 50; ++restock) {
    const auto stock = ShopReaders::DrawSecretShopGoods(goods);
    EXPECT_EQ(stock.size(), static_cast<size_t>(goods));
    // A repeated code would make the set smaller than the stock.
    EXPECT_EQ(std::set<std::string>(stock.begin(), stock.end()).size(), stock.size());
  }
}

TEST_F(SecretShopDb, AThinTableGivesAShorterStockInsteadOfDrawingForEver) {
  // Keeps just the first two rows. This local copy is destroyed before TearDown drops the
  // fixture's copy, so the two are undone in reverse order.
  TableCopy<SecretShop_Db> twoRows(*TableRegistry::_SecretShop_DB, 2);
  engine::Random::InitState(2);
  engine::LogCapture capture;
  const auto stock = ShopReaders::DrawSecretShopGoods(6);
  EXPECT_EQ(std::set<std::string>(stock.begin(), stock.end()),
            (std::set<std::string>{Row(1)._ItemCode, Row(2)._ItemCode}));
  // Building the pool must stop at the last row held, without asking for a key that has no row.
  EXPECT_FALSE(capture.Contains("is not a member of the rowIds enumeration."));
  EXPECT_TRUE(
      capture.Contains("Secret shop restock: the pool holds 2 different item codes, fewer than the 6 goods"));
  // Weights below 0.01 leave the pool empty: no stock at all.
  Row(1)._Probability = Row(2)._Probability = 0.009f;
  EXPECT_TRUE(ShopReaders::DrawSecretShopGoods(6).empty());
}

TEST_F(SecretShopDb, AnAbsurdWeightNeitherOverflowsThePoolNorHangs) {
  // 1e30 times 100 is far outside the range of int, so the entry count has to be limited before
  // conversion.
  Row(1)._Probability = 1e30f;
  engine::Random::InitState(4);
  const auto stock = ShopReaders::DrawSecretShopGoods(6);
  ASSERT_FALSE(stock.empty());
  // Row 1 crowds out the other rows, so the draw may end with fewer than 6 different codes.
  EXPECT_LE(stock.size(), 6u);
  EXPECT_EQ(stock.front(), Row(1)._ItemCode);
  EXPECT_EQ(std::set<std::string>(stock.begin(), stock.end()).size(), stock.size());
}

TEST_F(SecretShopDb, ContentOffersEnoughDrawableCodesAtSensiblePrices) {
  const auto rows = ShopReaders::GetSecretShopRows();
  ASSERT_EQ(rows.size(), 38u);
  // A set, because what limits a restock is the number of different codes, not of rows.
  std::set<std::string> drawable;
  for (const SecretShop_DbRow* row : rows) {
    EXPECT_NE(TableRegistry::_Item_DB->GetRow(row->_ItemCode), nullptr) << row->_ItemCode;
    EXPECT_GT(row->_ItemCount, 0);
    EXPECT_GT(row->_Cost, 0);
    if (ShopReaders::SecretShopEntryCount(row->_Probability) > 0) drawable.insert(row->_ItemCode);
  }
  EXPECT_GE(drawable.size(), static_cast<size_t>(MyUtil::GetConfigDB()->_SecretShop_Goods_Count));
  // In single precision 0.29f times 100 rounds to 29; in double precision it would stay below 29
  // and be cut to 28.
  EXPECT_EQ(ShopReaders::SecretShopEntryCount(Row(38)._Probability), 29);  // written 0.29
}

}  // namespace
}  // namespace qv
