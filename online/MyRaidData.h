#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The raid season of the record. _SaveBossHP of 0 or below means full hit points.
class MyRaidData {
 public:
  std::int32_t _Lv = 0;
  std::string _RaidCode;
  std::int32_t _SaveBossHP = 0;
  // Each entry: a hero's base code, "," and the date-and-time text of its fall.
  std::vector<std::string> _DieCharCode;
  std::int32_t _ResetBossCount = 0;
  std::int32_t _ResetCharCount = 0;
  std::string _StartRaidDate;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Lv", self._Lv);
    v("_RaidCode", self._RaidCode);
    v("_SaveBossHP", self._SaveBossHP);
    v("_DieCharCode", self._DieCharCode);
    v("_ResetBossCount", self._ResetBossCount);
    v("_ResetCharCount", self._ResetCharCount);
    v("_StartRaidDate", self._StartRaidDate);
  }
};

}  // namespace qv
