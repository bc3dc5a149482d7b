#pragma once

#include <string_view>
#include <vector>

namespace qv {

// Reading numbered table families and draw-pool weights: the table-side helpers that every
// subsystem's readers (items/ItemReaders, stages/StageReaders, online/OnlineReaders,
// meta/MetaReaders, shops/ShopReaders) build on. Walks end at the first key without a row:
// quietly past number 1, the normal end of a family; a family without number 1 (a wrong name)
// writes the lookup's one error line.
class ContentReaders {
 public:
  // The rows of a numbered family in number order, from number 1 up to the first key without
  // a row; keyOf builds the key of a number.
  template <typename Table, typename KeyOf>
  static std::vector<const typename Table::Row*> Family(const Table& table, KeyOf keyOf) {
    std::vector<const typename Table::Row*> rows;
    for (int n = 1;; ++n) {
      const typename Table::Row* row = n == 1 ? table.GetRow(keyOf(n)) : table.FindRow(keyOf(n));
      if (!row) return rows;
      rows.push_back(row);
    }
  }

  // How many rows a numbered family holds before its first gap.
  template <typename Table, typename KeyOf>
  static int Count(const Table& table, KeyOf keyOf) {
    return static_cast<int>(Family(table, keyOf).size());
  }

  // Pool names built from codes.
  static constexpr std::string_view kPremiumPool = "Gacha_01";
  static constexpr std::string_view kAdBoxPool = "UnityAdsBox_01";
  static constexpr std::string_view kMakeEquipmentPool = "MakeEquipment_01";
  static constexpr std::string_view kRevaluePool = "Revalue_01";

  // Draw tickets of a pool entry: its weight times 100, taken in single precision and rounded
  // half to even, at least 1 (a weight of 0, a negative one or a cell that failed gives 1).
  static int GachaTicketCount(float weight);
  // A float turned into an int without overflow; NaN gives 0.
  static int SaturatingInt(float value);
};

}  // namespace qv
