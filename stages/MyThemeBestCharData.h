#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// A theme's best player as the endless mode would have shown it; nothing fills one yet.
class MyThemeBestCharData {
 public:
  std::string _Nick;
  std::int32_t _PotalNum = 0;
  std::string _CharPrefabCode;
  std::vector<std::string> _EquipItemCode;
  float _UniquePoint = 0.0f;
};

}  // namespace qv
