#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

  // Whether a dead-hero entry is the hero's: the base code before the comma, so "Char_01"
  // never stands for "Char_010".
  static bool EntryOf(std::string_view entry, std::string_view baseCode) {
    return entry.substr(0, entry.find(',')) == baseCode;
  }
  // The date-and-time text after the first comma; empty without one.
  static std::string_view EntryTime(std::string_view entry) {
    const std::size_t comma = entry.find(',');
    return comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
  }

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
