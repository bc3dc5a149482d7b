/*
 * Three counters that start at 0 and are handed by name to a visitor through one field list, for
 * const and mutable objects alike.
 */
#pragma once

#include <cstdint>

namespace qv {

// Leaderboard counters of the record.
class RankData {
 public:
  std::int32_t stageClearCount = 0;
  std::int32_t raidClearCount = 0;
  std::int32_t lastFloor = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("stageClearCount", self.stageClearCount);
    v("raidClearCount", self.raidClearCount);
    v("lastFloor", self.lastFloor);
  }
};

}  // namespace qv
