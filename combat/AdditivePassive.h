#pragma once

#include <string>

#include "combat/Passive.h"

namespace qv {

// One crystal slot of an equipment item; an empty _ItemCode is a free slot.
class AdditivePassive {
 public:
  std::string _ItemCode;
  Passive _Passive;

  // The slot's bundle is copied with it, never shared.
  AdditivePassive Clone() const { return *this; }

  bool operator==(const AdditivePassive&) const = default;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_ItemCode", self._ItemCode);
    v("_Passive", self._Passive);
  }
};

}  // namespace qv
