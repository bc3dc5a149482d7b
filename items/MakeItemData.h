#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The smith's pending recipe; an empty _ResultItemCode means none is pending.
class MakeItemData {
 public:
  std::int32_t _MaxBP = 0;
  std::int32_t _Cost = 0;
  std::string _ResultItemCode;

  void Clear() {
    _MaxBP = 0;
    _Cost = 0;
    _ResultItemCode.clear();
  }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_MaxBP", self._MaxBP);
    v("_Cost", self._Cost);
    v("_ResultItemCode", self._ResultItemCode);
  }
};

}  // namespace qv
