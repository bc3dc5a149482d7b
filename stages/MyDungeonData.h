#pragma once

#include <cstdint>

namespace qv {

// One tower block of the record: playable today, evil mark, repairs bought today.
class MyDungeonData {
 public:
  bool _Floor = true;
  bool _EvilFloor = false;
  std::int32_t _RefairCount = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Floor", self._Floor);
    v("_EvilFloor", self._EvilFloor);
    v("_RefairCount", self._RefairCount);
  }
};

}  // namespace qv
