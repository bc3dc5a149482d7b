/*
 * Draws random content by rejection: each function picks a candidate, tests it and tries again up
 * to a fixed limit. Before looping, each one checks what the tables can offer, so that a hopeless
 * draw ends early or aims for less. Failures are logged, and the caller gets nothing, a fallback
 * code or a shorter list.
 */
#include "tables/ContentDraws.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Delivery_Db.h"
#include "tables/SecretShop_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

std::optional<ContentDraws::DeliveryStage> ContentDraws::DrawDeliveryStage(
    int themeCount, const std::function<bool(std::string_view)>& isOpen,
    const std::function<int(std::string_view)>& rangeToInt) {
  if (themeCount < 1) {
    engine::Log::Error("Delivery mission draw: the theme count is " + std::to_string(themeCount) + ", no stage can be drawn");
    return std::nullopt;
  }
  // Every level the draw can pick needs its row.
  std::array<const Delivery_DbRow*, 5> rows{};
  // Fetching the rows first means a missing one ends the draw before any random number is used,
  // and stage.row is never null in the loop.
  for (int level = 1; level <= 5; ++level) {
    rows[static_cast<size_t>(level - 1)] = TableRegistry::_Delivery_DB->GetRow(ContentKeys::Delivery(level));
    if (!rows[static_cast<size_t>(level - 1)]) {
      engine::Log::Error("Delivery mission draw: no row for mission level " + std::to_string(level));
      return std::nullopt;
    }
  }
  for (int attempt = 0; attempt < kMaxDeliveryTries; ++attempt) {
    DeliveryStage stage;
    stage.theme = engine::Random::RangeInclusive(1, themeCount);
    stage.level = engine::Random::RangeInclusive(1, 5);
    stage.row = rows[static_cast<size_t>(stage.level - 1)];
    const int number = rangeToInt(stage.row->_StageList);
    // The second draw happens only when the first one fails, so normal gets half of the remaining
    // half. Base theme 3 becomes 1003 with chance 1/2, 103 with 1/4 and stays 3 with 1/4.
    if (stage.level >= 4) {
      if (engine::Random::Range(0, 2) == 0)
        stage.theme += 1000;
      else if (engine::Random::Range(0, 2) == 0)
        stage.theme += 100;
    }
    stage.stageCode = "Stage_" + std::to_string(stage.theme) + "_" + std::to_string(number) + "_1";
    if (isOpen(stage.stageCode)) return stage;
  }
  engine::Log::Error("Delivery mission draw: no opened stage after " + std::to_string(kMaxDeliveryTries) + " tries");
  return std::nullopt;
}

std::string ContentDraws::DrawRaidBoss(std::string_view currentCode) {
  const std::vector<std::string> codes = ContentReaders::GetRaidCodeList();
  // Proves that the loop below can succeed, and is kept as the answer if the tries run out.
  const auto other = std::find_if(codes.begin(), codes.end(), [&](const std::string& c) { return c != currentCode; });
  if (other == codes.end()) {
    engine::Log::Error("Raid boss draw: no raid boss other than \"" + std::string(currentCode) + "\"");
    return codes.empty() ? std::string(currentCode) : codes.front();
  }
  for (int attempt = 0; attempt < kMaxRaidBossTries; ++attempt) {
    const std::string& code = codes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(codes.size())))];
    if (code != currentCode) return code;
  }
  engine::Log::Error("Raid boss draw: kept drawing \"" + std::string(currentCode) + "\"; taking " + *other);
  return *other;
}

std::vector<std::string> ContentDraws::DrawSecretShopGoods(int goodsCount) {
  // Each row stands in the pool as many times as its weight gives entries; a pick takes one
  // entry uniformly. Counting through the rows picks the same way without building the pool
  // (a weight far too big cannot blow it up), and the pool's order never changes the odds.
  const std::vector<const SecretShop_DbRow*> rows = ContentReaders::GetSecretShopRows();
  std::vector<int> entries;
  std::set<std::string> distinct;
  int total = 0;
  for (const SecretShop_DbRow* row : rows) {
    // The cap is applied before adding: 99 rows of 20,000,000 give 1,980,000,000, which still fits
    // an int.
    const int count = std::min(ContentReaders::SecretShopEntryCount(row->_Probability), kMaxEntriesPerRow);
    entries.push_back(count);
    total += count;
    // A row without entries can't be picked. Counting its code would make wanted unreachable and
    // the loop would run through all its picks.
    if (count > 0) distinct.insert(row->_ItemCode);
  }
  std::vector<std::string> goods;
  if (goodsCount <= 0) return goods;
  // With an empty pool this is 0, so the loop never draws from an empty range or walks past the
  // last row.
  const size_t wanted = std::min(static_cast<size_t>(goodsCount), distinct.size());
  if (wanted < static_cast<size_t>(goodsCount))
    engine::Log::Error("Secret shop restock: the pool holds " + std::to_string(distinct.size()) +
                       " different item codes, fewer than the " + std::to_string(goodsCount) + " goods of a stock");
  for (int pick = 0; goods.size() < wanted && pick < kMaxSecretShopPicks; ++pick) {
    // With entries 3, 0, 2 the total is 5. A draw of 3 leaves 0 after the first row, passes the
    // empty second row, and lands on the third.
    int entry = engine::Random::Range(0, total);
    size_t row = 0;
    while (entry >= entries[row]) entry -= entries[row++];
    const std::string& code = rows[row]->_ItemCode;
    // A code already in the stock is dropped, but the pick still counts towards the limit.
    if (std::find(goods.begin(), goods.end(), code) == goods.end()) goods.push_back(code);
  }
  if (goods.size() < wanted)
    engine::Log::Error("Secret shop restock: stopped after " + std::to_string(kMaxSecretShopPicks) + " picks with " +
                       std::to_string(goods.size()) + " goods");
  return goods;
}

}  // namespace qv

