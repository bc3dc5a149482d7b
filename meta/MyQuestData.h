/*
 * Holds the running daily quest with its goal, progress and reward, plus the count of completed
 * quests, and lists its members for a visitor.
 */
#pragma once

#include <cstdint>
#include <string>

#include "meta/MyQuestCode.h"

namespace qv {

// The daily quest of the record; replaced whole when a new quest is drawn.
class MyQuestData {
 public:
  MyQuestCode _QuestCode = MyQuestCode::Kill_Monster_01;
  std::string _DetailCode;
  std::int32_t _Goal = 0;
  std::int32_t _CurrentValue = 0;
  std::int32_t _RewardExp = 0;
  std::string _RewardItemCode;
  std::int32_t _RewardCount = 0;
  std::int32_t _CompleteQuestCount = 0;

  // Self may be const or not, so one list serves both reading and changing; the strings are the
  // keys the visitor gets.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_QuestCode", self._QuestCode);
    v("_DetailCode", self._DetailCode);
    v("_Goal", self._Goal);
    v("_CurrentValue", self._CurrentValue);
    v("_RewardExp", self._RewardExp);
    v("_RewardItemCode", self._RewardItemCode);
    v("_RewardCount", self._RewardCount);
    v("_CompleteQuestCount", self._CompleteQuestCount);
  }
};

}  // namespace qv
