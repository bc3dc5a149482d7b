#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "items/MakeItemData.h"

namespace qv {

// The blacksmith's saved state; the new game sets level 1, stamina and a first recipe.
class MyBlackSmith {
 public:
  std::int32_t _Level = 0;
  std::int32_t _MaxExp = 0;
  std::int32_t _CurrentMaxExp = 0;
  std::int32_t _Stamina = 0;
  std::vector<std::string> _MakeDoneEquipmentList;
  MakeItemData _MakeItemData;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Level", self._Level);
    v("_MaxExp", self._MaxExp);
    v("_CurrentMaxExp", self._CurrentMaxExp);
    v("_Stamina", self._Stamina);
    v("_MakeDoneEquipmentList", self._MakeDoneEquipmentList);
    v("_MakeItemData", self._MakeItemData);
  }
};

}  // namespace qv
