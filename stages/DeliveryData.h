#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// One delivery mission. Held through std::shared_ptr: a running delivery stage writes its
// result into the very mission of the board.
class DeliveryData {
 public:
  bool _Clear = false;
  std::int32_t _ThemeCode = 0;
  std::int32_t _Level = 0;
  std::string _StageCode;
  std::vector<std::string> _HeroName;
  std::vector<std::string> _HeroList;
  std::int32_t _RewardCoin = 0;
  std::int32_t _RewardKey = 0;
  bool _Accept = false;
  std::string _StoryCode;

  std::shared_ptr<DeliveryData> Clone() const { return std::make_shared<DeliveryData>(*this); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Clear", self._Clear);
    v("_ThemeCode", self._ThemeCode);
    v("_Level", self._Level);
    v("_StageCode", self._StageCode);
    v("_HeroName", self._HeroName);
    v("_HeroList", self._HeroList);
    v("_RewardCoin", self._RewardCoin);
    v("_RewardKey", self._RewardKey);
    v("_Accept", self._Accept);
    v("_StoryCode", self._StoryCode);
  }
};

}  // namespace qv
