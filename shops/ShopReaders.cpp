#include "shops/ShopReaders.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/SecretShop_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

int ShopReaders::SecretShopEntryCount(float probability) {
  // Single precision as in the game: 0.29 gives 29 entries, 0.53 only 52.
  const float hundredths = probability * 100.0f;
  return std::max(ContentReaders::SaturatingInt(std::trunc(hundredths)), 0);
}

std::vector<const SecretShop_DbRow*> ShopReaders::GetSecretShopRows() {
  return ContentReaders::Family(*TableRegistry::_SecretShop_DB, ContentKeys::SecretShop);
}

std::vector<std::string> ShopReaders::DrawSecretShopGoods(int goodsCount) {
  // Each row stands in the pool as many times as its weight gives entries; a pick takes one
  // entry uniformly. Counting through the rows picks the same way without building the pool
  // (a weight far too big cannot blow it up), and the pool's order never changes the odds.
  const std::vector<const SecretShop_DbRow*> rows = ShopReaders::GetSecretShopRows();
  std::vector<int> entries;
  std::set<std::string> distinct;
  int total = 0;
  for (const SecretShop_DbRow* row : rows) {
    const int count = std::min(ShopReaders::SecretShopEntryCount(row->_Probability), kMaxEntriesPerRow);
    entries.push_back(count);
    total += count;
    if (count > 0) distinct.insert(row->_ItemCode);
  }
  std::vector<std::string> goods;
  if (goodsCount <= 0) return goods;
  const size_t wanted = std::min(static_cast<size_t>(goodsCount), distinct.size());
  if (wanted < static_cast<size_t>(goodsCount))
    engine::Log::Error("Secret shop restock: the pool holds " + std::to_string(distinct.size()) +
                       " different item codes, fewer than the " + std::to_string(goodsCount) +
                       " goods of a stock");
  for (int pick = 0; goods.size() < wanted && pick < kMaxSecretShopPicks; ++pick) {
    int entry = engine::Random::Range(0, total);
    size_t row = 0;
    while (entry >= entries[row]) entry -= entries[row++];
    const std::string& code = rows[row]->_ItemCode;
    if (std::find(goods.begin(), goods.end(), code) == goods.end()) goods.push_back(code);
  }
  if (goods.size() < wanted)
    engine::Log::Error("Secret shop restock: stopped after " + std::to_string(kMaxSecretShopPicks) +
                       " picks with " + std::to_string(goods.size()) + " goods");
  return goods;
}

}  // namespace qv
