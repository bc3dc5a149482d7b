#pragma once

#include <cstdint>
#include <string>

namespace qv {

// One achievement of the record with its progress.
class MyAchievementData {
 public:
  std::string _AchievementCode;
  std::int32_t _Lv = 0;
  std::int32_t _Goal = 0;
  std::int64_t _CurrentValue = 0;
  bool _Done = false;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_AchievementCode", self._AchievementCode);
    v("_Lv", self._Lv);
    v("_Goal", self._Goal);
    v("_CurrentValue", self._CurrentValue);
    v("_Done", self._Done);
  }
};

}  // namespace qv
