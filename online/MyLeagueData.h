/*
 * Plain state of the player's league season inside the user record: free entries, title codes,
 * level, experience and match counts.
 */
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The weekly league of the record; dates are texts.
class MyLeagueData {
 public:
  std::string _FreeEnterStartTime;
  std::int32_t _FreeEnterCount = 0;
  std::int32_t _ResetFreeEnterCount = 0;
  std::string _StartDate;
  std::int32_t _MaxTitleCode = 0;
  std::int32_t _TitleCode = 0;
  std::int32_t _Lv = 0;
  std::int32_t _Exp = 0;
  std::int32_t _WinCount = 0;
  std::int32_t _LoseCount = 0;
  std::int32_t _RunningWinCount = 0;

  // Hands each field with its text key to the visitor. Self may be const, so one list can serve
  // reading and writing; a new field must be added here too, or visitors miss it.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_FreeEnterStartTime", self._FreeEnterStartTime);
    v("_FreeEnterCount", self._FreeEnterCount);
    v("_ResetFreeEnterCount", self._ResetFreeEnterCount);
    v("_StartDate", self._StartDate);
    v("_MaxTitleCode", self._MaxTitleCode);
    v("_TitleCode", self._TitleCode);
    v("_Lv", self._Lv);
    v("_Exp", self._Exp);
    v("_WinCount", self._WinCount);
    v("_LoseCount", self._LoseCount);
    v("_RunningWinCount", self._RunningWinCount);
  }
};

}  // namespace qv
