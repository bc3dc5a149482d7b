#pragma once

#include <string>
#include <vector>

namespace qv {

class SecretShop_DbRow;

// Table-side rules of the secret shop: its rows, their pool entries and the stock draw.
class ShopReaders {
 public:
  static constexpr int kMaxSecretShopPicks = 100000;
  // A secret-shop row's pool entries stop here (a weight of 200,000 %): with at most 99 rows
  // (two-digit keys) the pool size always fits an int.
  static constexpr int kMaxEntriesPerRow = 20000000;
  // Pool entries of a secret-shop row: trunc(weight × 100) in single precision, none below 0.01.
  static int SecretShopEntryCount(float probability);
  // The secret-shop rows from "SecretShop_Item_01" on.
  static std::vector<const SecretShop_DbRow*> GetSecretShopRows();
  // The item codes of a new secret-shop stock, all different: rows enter the pool by their
  // weight and picks repeat until goodsCount codes are found. When the pool holds fewer
  // different codes, the stock is that many.
  static std::vector<std::string> DrawSecretShopGoods(int goodsCount);
};

}  // namespace qv
