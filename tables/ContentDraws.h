#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Delivery_DbRow;

// The content draws that repeat until a condition holds: the delivery mission's stage, the next
// raid boss and the secret-shop stock. Thin content could keep them drawing for ever, so each
// stops after a fixed number of tries, or at once when the content cannot satisfy it, with one
// error line. They draw from the engine's shared random source.
class ContentDraws {
 public:
  static constexpr int kMaxDeliveryTries = 10000;
  static constexpr int kMaxRaidBossTries = 1000;
  static constexpr int kMaxSecretShopPicks = 100000;
  // A secret-shop row's pool entries stop here (a weight of 200,000 %): with at most 99 rows
  // (two-digit keys) the pool size always fits an int.
  static constexpr int kMaxEntriesPerRow = 20000000;

  struct DeliveryStage {
    int theme = 0;  // with its difficulty: 1..T easy, 101.. normal, 1001.. hard
    int level = 0;  // 1 to 5
    std::string stageCode;
    // The row of the level: the mission's coins and keys are drawn from it after its heroes.
    const Delivery_DbRow* row = nullptr;
  };

  // One delivery mission: a base theme from 1 to themeCount and a level from 1 to 5, the stage
  // number from the level's stage list (a range text, turned into a whole number by
  // rangeToInt), hard or normal for levels 4 and 5 with chances 1/2 and 1/4; drawn again until
  // the stage code "Stage_<theme>_<stage>_1" is open. Nothing when no open stage turns up.
  static std::optional<DeliveryStage> DrawDeliveryStage(int themeCount,
                                                        const std::function<bool(std::string_view)>& isOpen,
                                                        const std::function<int(std::string_view)>& rangeToInt);

  // The next raid boss: a raid code other than the current one, with equal chance. With no
  // other code the current one stays (or the first code when the current one is none of them).
  static std::string DrawRaidBoss(std::string_view currentCode);

  // The item codes of a new secret-shop stock, all different: rows enter the pool by their
  // weight and picks repeat until goodsCount codes are found. When the pool holds fewer
  // different codes, the stock is that many.
  static std::vector<std::string> DrawSecretShopGoods(int goodsCount);
};

}  // namespace qv
